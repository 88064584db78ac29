// Turns its object 1 degree about the world's vertical axis every frame: a
// turntable under a car on show. The step is per frame, so the rate follows the
// frame rate (60 degrees a second at 60 frames a second).
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class CarRotation : public sb::Component {
  SB_COMPONENT(CarRotation)

 public:
  void onFrame() override;
};

}  // namespace seabed
