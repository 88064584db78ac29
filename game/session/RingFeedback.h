// A ring passed gives a short chime and a flash of the screen: it watches the
// rings' passed markers ("Ring<k>Yellow", which the ring chain shows when the car
// goes through ring k) and answers each marker that comes on. The ring chain
// itself is untouched.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class RingFeedback : public sb::Component {
  SB_COMPONENT(RingFeedback)

 public:
  std::vector<sb::Object> markers;  // every ring's passed marker in the scene
  sb::Ref<sb::ui::Image> flash;     // a full-screen tint, faded out
  float flashSeconds = 0.45f;       // unscaled
  float flashAlpha = 0.35f;

  int passed() const { return passed_; }  // markers that came on in this scene

  void onStart() override;
  void onFrame() override;

 private:
  std::vector<bool> was_;
  int passed_ = 0;
  float flashLeft_ = 0;
};

// The markers below root (inactive objects included).
std::vector<sb::Object> ringMarkers(sb::Object root);

}  // namespace seabed
