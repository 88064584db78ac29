// The sums of the car's driving model, apart from the component so they can be
// checked on their own. Speeds in km/h unless named otherwise, torques in N m,
// angles in degrees.
#pragma once

namespace seabed::carmath {

// Above this speed a reverse ("Vertical" below 0) input gives no torque.
inline constexpr float kReverseCutSpeed = 20;

// The drag torque Cdrag x speed^2.
float dragTorque(float cdrag, float speedKmh);

// The drive torque for a "Vertical" value: maxTorque x vertical, no torque for
// reverse input above kReverseCutSpeed (at exactly that speed it stays), then the
// drag taken off against the direction of travel. travel is +1 while the car
// rolls forwards or stands, -1 while it rolls backwards: the drag always works
// against the motion, never pushes a reversing car faster.
float driveTorque(float maxTorque, float vertical, float speedKmh, float drag, float travel);

// The front wheels' steering lock: lowSpeedAngle at standstill, falling linearly to
// highSpeedAngle at lowestSpeedAtSteer (m/s) and staying there above it. A
// lowestSpeedAtSteer of 0 or below gives highSpeedAngle.
float steerLock(float lowSpeedAngle, float highSpeedAngle, float lowestSpeedAtSteer,
                float speedKmh);

// Whether the hand brake holds: "Jump" held, or no "Vertical" input while the
// speed truncated to a whole km/h is 0.
bool handBrakeApplied(bool jump, float vertical, float speedKmh);

// Shake draws: the offset factor (times speed) and the wait until the next draw.
inline constexpr float kShakeFactorMin = -0.4f, kShakeFactorMax = 0.4f;
inline constexpr float kShakeWaitMin = 0.2f, kShakeWaitMax = 1.0f;

// Back-light alpha by brake state.
inline constexpr float kBrakeLightOn = 1.0f, kBrakeLightOff = 0.5f;

}  // namespace seabed::carmath
