/*
 * Trails the car picked at start-up, leaving the movement itself to follow::trail.
 */
#include "game/session/SmoothFollow.h"

#include "engine/prefs/Prefs.h"
#include "game/session/FollowMath.h"
#include "game/state/Keys.h"

namespace seabed {

SB_REFLECT(SmoothFollow) {
  r.field("cars_follow", &SmoothFollow::cars_follow)
      .field("target", &SmoothFollow::target)
      .field("distance", &SmoothFollow::distance)
      .field("height", &SmoothFollow::height)
      .field("rotationDamping", &SmoothFollow::rotationDamping)
      .field("heightDamping", &SmoothFollow::heightDamping);
}

void SmoothFollow::setDamping(float rotation, float height_) {
  rotationDamping = rotation;
  heightDamping = height_;
}

void SmoothFollow::onStart() {
  // Read once, so a choice stored later in the scene does not change the followed car.
  target = cars_follow[sb::prefs::getInt(keys::kSelectedCar)];
}

void SmoothFollow::onLateFrame() {
  // Without a living target the camera holds its place, and no transform is asked of an object
  // that is gone.
  if (!target.alive()) return;
  follow::trail(object().transform(), target.transform(),
                {distance, height, rotationDamping, heightDamping}, sb::time::deltaTime());
}

}  // namespace seabed
