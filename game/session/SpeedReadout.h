// The heads-up display's speed: the chosen car's speed in km/h (the body's
// velocity magnitude x 3.6, rounded), on a label, every frame.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class SpeedReadout : public sb::Component {
  SB_COMPONENT(SpeedReadout)

 public:
  std::vector<sb::Object> cars;  // the scene's gameplay cars; the first active one is read
  sb::Ref<sb::ui::Label> text;   // the number

  int kmh() const { return kmh_; }
  void onFrame() override;

 private:
  int kmh_ = 0;
};

}  // namespace seabed
