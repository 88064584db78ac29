// smoothfollow2: the chase camera of "city" that follows the car the first
// showroom showed last, through carselection's instance (its mycar), gliding to a
// point behind and above it in the car's own frame, exactly as SmoothFollow2 does
// for the second showroom.
//
// Without a first showroom in this run each frame's step ends with a
// null-reference error and the camera stays where the scene placed it.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class smoothfollow2 : public sb::Component {
  SB_COMPONENT(smoothfollow2)

 public:
  sb::Object target;  // overwritten every frame
  float distance = 3;
  float height = 3;
  float damping = 5;
  bool smoothRotation = true;
  bool followBehind = true;
  float rotationDamping = 10;
  sb::Array<sb::Object> targetcar;  // candidate cars, index = the showroom's mycar
  sb::Object Cube1;                 // kept for the scene; nothing uses it

  void onFrame() override;
};

}  // namespace seabed
