// Greys a camera button while the car its view follows is out of play (not
// active), so the player cannot pick a view of the empty sea floor; the button
// comes back as soon as that car is in play. A view without a car to follow
// (`follows` none) leaves the button alone.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class ViewButtonGate : public sb::Component {
  SB_COMPONENT(ViewButtonGate)

 public:
  sb::Ref<sb::ui::Button> button;
  sb::Object follows;

  void onFrame() override;
};

}  // namespace seabed
