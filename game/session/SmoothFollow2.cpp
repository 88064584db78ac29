/*
 * Looks its target up anew each frame and leaves the movement to follow::glide.
 */
#include "game/session/SmoothFollow2.h"

#include "game/frontend/Car_Selection.h"
#include "game/session/FollowMath.h"

namespace seabed {

SB_REFLECT(SmoothFollow2) {
  r.field("target", &SmoothFollow2::target)
      .field("distance", &SmoothFollow2::distance)
      .field("height", &SmoothFollow2::height)
      .field("damping", &SmoothFollow2::damping)
      .field("smoothRotation", &SmoothFollow2::smoothRotation)
      .field("followBehind", &SmoothFollow2::followBehind)
      .field("rotationDamping", &SmoothFollow2::rotationDamping)
      .field("target_cars", &SmoothFollow2::target_cars);
}

void SmoothFollow2::onFrame() {
  // A target set elsewhere lasts only until this assignment in the next frame step. my_car has to
  // be a valid index into target_cars, which may differ in length from the showroom's list.
  target = target_cars[Car_Selection::instance->my_car];
  follow::glide(object().transform(), target.transform(),
                {distance, height, damping, smoothRotation, followBehind, rotationDamping},
                sb::time::deltaTime());
}

}  // namespace seabed
