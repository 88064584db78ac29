/*
 * Picks the car to chase from the showroom's mycar each frame, then leaves the camera's movement
 * to follow::glide, passing it the six settings.
 */
#include "game/session/smoothfollow2City.h"

#include "game/frontend/carselection.h"
#include "game/session/FollowMath.h"

namespace seabed {

SB_REFLECT(smoothfollow2) {
  r.field("target", &smoothfollow2::target)
      .field("distance", &smoothfollow2::distance)
      .field("height", &smoothfollow2::height)
      .field("damping", &smoothfollow2::damping)
      .field("smoothRotation", &smoothfollow2::smoothRotation)
      .field("followBehind", &smoothfollow2::followBehind)
      .field("rotationDamping", &smoothfollow2::rotationDamping)
      .field("targetcar", &smoothfollow2::targetcar)
      .field("Cube1", &smoothfollow2::Cube1);
}

void smoothfollow2::onFrame() {
  // Looked up anew every frame, so a target set elsewhere is replaced; mycar must be a valid index
  // of targetcar.
  target = targetcar[carselection::instance->mycar];
  follow::glide(object().transform(), target.transform(),
                {distance, height, damping, smoothRotation, followBehind, rotationDamping},
                sb::time::deltaTime());
}

}  // namespace seabed
