// A chase camera of "searun" that follows the car the second showroom showed
// last: every frame it reads my_car of Car_Selection's instance (which still names
// the last showroom after its scene is gone), takes that car from target_cars and
// glides to a point behind and above it in the car's own frame (follow::glide).
//
// When the second showroom has not run in this run of the game there is no
// instance: each frame's step ends with a null-reference error and the camera
// stays where the scene placed it.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class SmoothFollow2 : public sb::Component {
  SB_COMPONENT(SmoothFollow2)

 public:
  sb::Object target;  // overwritten every frame
  float distance = 3;
  float height = 3;
  float damping = 5;
  bool smoothRotation = true;
  bool followBehind = true;
  float rotationDamping = 10;
  sb::Array<sb::Object> target_cars;  // candidate cars, index = the showroom's my_car

  void onFrame() override;
};

}  // namespace seabed
