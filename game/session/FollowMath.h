// The two ways the gameplay cameras follow a car, shared by SmoothFollow,
// SmoothFollow2 and smoothfollow2. Each moves in game time: at a time scale of 0
// the fractions are 0 and the camera holds still (the look-at still runs).
#pragma once

#include "engine/core/Core.h"

namespace seabed::follow {

// Trailing from behind: the camera's yaw and height are damped towards the car's
// yaw and the car's height + height; it then stands `distance` behind the car
// along the damped yaw, at the damped height, and looks at the car (world up).
struct Trail {
  float distance = 10;
  float height = 5;
  float rotationDamping = 0;  // per second; 0 keeps the camera's own yaw
  float heightDamping = 0;    // per second; 0 keeps the camera's own height
};
void trail(sb::Transform camera, sb::Transform target, const Trail& t, float dt);

// Gliding to a point in the car's own frame: (0, height, -distance) behind it, or
// (0, height, distance) in front when followBehind is off. The position is damped;
// the rotation turns smoothly towards the car (or looks straight at it), with the
// car's up axis as up.
struct Glide {
  float distance = 3;
  float height = 3;
  float damping = 5;  // per second
  bool smoothRotation = true;
  bool followBehind = true;
  float rotationDamping = 10;  // per second
};
void glide(sb::Transform camera, sb::Transform target, const Glide& g, float dt);

}  // namespace seabed::follow
