// Turns its object 1 degree about its own vertical axis every frame: a display
// prop. Per frame, like CarRotation, so the rate follows the frame rate.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class cuberotation : public sb::Component {
  SB_COMPONENT(cuberotation)

 public:
  void onFrame() override;
};

}  // namespace seabed
