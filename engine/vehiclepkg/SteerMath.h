// Internal: the sums behind the steering of the on-screen controls.
#pragma once

#include "engine/math/Math.h"

namespace sb::vehiclepkg::detail {

// The direction from centre to p in degrees, clockwise from straight up (y up):
// up 0, right 90, down 180, left -90.
float clockwiseAngle(Vec2 centre, Vec2 p);

// Turns the wheel by the pointer's move round the centre from lastDeg to nowDeg
// (the short way round) and keeps it within -maxDeg..maxDeg.
float turnWheel(float wheelDeg, float lastDeg, float nowDeg, float maxDeg);

// Steering from the device's sideways tilt in g (x right): nothing within the
// dead zone, then sensitivity per g beyond it, clamped to -1..1.
float tiltSteer(float accelX, float sensitivity, float deadZone);

}  // namespace sb::vehiclepkg::detail
