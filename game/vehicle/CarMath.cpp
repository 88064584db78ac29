/*
 * Computes drag, drive torque, steering lock and hand brake state from plain numbers, keeping no
 * state between calls.
 */
#include "game/vehicle/CarMath.h"

#include <cmath>

#include "engine/math/Math.h"

namespace seabed::carmath {

float dragTorque(float cdrag, float speedKmh) {
  return cdrag * speedKmh * speedKmh;
}

float driveTorque(float maxTorque, float vertical, float speedKmh, float drag, float travel) {
  float t = maxTorque * vertical;
  if (vertical < 0 && speedKmh > kReverseCutSpeed) t = 0;
  return t - (travel < 0 ? -drag : drag);
}

float steerLock(float lowSpeedAngle, float highSpeedAngle, float lowestSpeedAtSteer,
                float speedKmh) {
  // The negated test also catches NaN, and it keeps a zero divisor out of the line below.
  if (!(lowestSpeedAtSteer > 0)) return highSpeedAngle;
  return sb::lerp(lowSpeedAngle, highSpeedAngle, (speedKmh / 3.6f) / lowestSpeedAtSteer);
}

bool handBrakeApplied(bool jump, float vertical, float speedKmh) {
  return jump || (vertical == 0 && std::trunc(speedKmh) == 0);
}

}  // namespace seabed::carmath
