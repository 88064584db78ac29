#include "engine/vehiclepkg/SteerMath.h"

#include <cmath>

namespace sb::vehiclepkg::detail {

float clockwiseAngle(Vec2 centre, Vec2 p) {
  Vec2 d = p - centre;
  // With x passed first, zero lies on the y axis: d = (1, 0) gives 90.
  return std::atan2(d.x, d.y) * kRad2Deg;
}

float turnWheel(float wheelDeg, float lastDeg, float nowDeg, float maxDeg) {
  float limit = std::fabs(maxDeg);
  // With maxDeg 90, wheel 80 and a move from 170 to -170, 80 + 20 stops at 90.
  return clamp(wheelDeg + deltaAngle(lastDeg, nowDeg), -limit, limit);
}

float tiltSteer(float accelX, float sensitivity, float deadZone) {
  float beyond = std::fabs(accelX) - std::fmax(deadZone, 0.0f);
  if (!(beyond > 0)) return 0;  // also a NaN reading
  return clamp(std::copysign(beyond * sensitivity, accelX), -1.0f, 1.0f);
}

}  // namespace sb::vehiclepkg::detail
