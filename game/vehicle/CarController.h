// A modular vehicle on any number of axles, two wheel colliders each. Every
// physics step it runs its drivetrain modules (transmission, engine, sound, rear
// lights, exhaust, driver input, in that order: they work with the previous
// step's speeds and input), measures its forward speed, splits the wheel torque
// over the driven axles and their wheels (evenly, or with `awd` by a
// speed-sensitive split that feeds the slower shafts more), cuts the torque of
// spinning wheels, steers with a lock that shrinks with speed, brakes (with an
// anti-lock rule while `abs` is set) and puts the wheel models on their colliders.
//
// Required: a Rigidbody on the controller's object, at least one axle, and a
// collider and a model on every wheel. A vehicle needs a driven axle: without one
// the gearbox gives no torque and the log says so once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/AxleInfo.h"
#include "game/vehicle/Engine.h"
#include "game/vehicle/Inputs.h"
#include "game/vehicle/Lighting.h"
#include "game/vehicle/Smoke.h"
#include "game/vehicle/Sound.h"
#include "game/vehicle/Transmission.h"

namespace seabed {

class CarController : public sb::Component {
  SB_COMPONENT(CarController)

 public:
  bool vehicleIsActive = false;     // set by Active; the physics step does not read it
  std::vector<AxleInfo> axleInfos;  // the first axle's left wheel sets the gearbox's radius
  Engine engine;
  Transmission transmission;
  Sound sound;
  Lighting lights;
  Smoke smoke;
  Inputs inputs;
  float debTorque = 0;               // sum of the axle torques of the last speed-sensitive split
  float velocity = 0;                // signed forward speed, m/s
  float speed = 0;                   // |velocity|
  float previousSpeed = 0;           // speed of the previous step
  int32_t direction = 0;             // -1 rolling backwards, else 1
  float speedSensitiveSteering = 7;  // how fast the lock shrinks with speed
  float maxSteeringAngle = 42;       // lock at a standstill, degrees
  float minSteeringAngle = 20;       // kept for the scenes; nothing reads it
  bool awd = true;                   // speed-sensitive split; off: even
  bool brake = false;                // braking this step
  float maxAvailableTorque = 0;      // signed torque to share out this step
  bool wheelSlip = false;            // some wheel slips
  int32_t motorAxleCount = 0;        // driven axles
  float maxBrakeTorque = 30000;      // N m while braking
  float brakeTorque = 0;             // N m this step
  bool abs = true;                   // anti-lock rule on

  void onCreate() override;
  void onPhysicsStep() override;

  // Sets every wheel collider's sub-stepping (5 m/s threshold, 20 sub-steps below
  // and above) and counts the driven axles.
  int32_t countPoweredAxles();
  // Splits torque over shafts turning at rpms: the enabled ones only; one enabled
  // shaft takes it all; if one turns under 1 rpm they share evenly; otherwise
  // shaft i gets (1 - rpm_i / sum) / (sum of those weights) of it.
  static std::vector<float> TorqueSplit(const std::vector<bool>& enabled, std::vector<float> rpms,
                                        float availableTorque);
  // Sets and returns the wheel's slip: its surface speed above 1.5 x speed + 3 m/s.
  static bool DetectWheelSlip(WheelInfo& wheel, float speed);
  // The slip rule for a wheel of this radius turning at rpm on a car at speed.
  static bool slips(float radius, float rpm, float speed);
  // The anti-lock rule for one wheel: no brake while it turns slower than
  // factor x speed (rpm per m/s), else its share.
  static float antiLock(float share, float wheelRpm, float speed, float factor);
  static void UpdateWheelVisuals(std::vector<AxleInfo>& axles);
  static void UpdateWheel(WheelInfo& wheel);
  void Active(int state);
  // The steering angle for the current speed at full lock, degrees.
  float steeringLock() const;

 private:
  void measureSpeed();
  void distributeTorque();
  void detectSlip();
  void steerDriveAndBrake(float steerAngle);
  void brakeAxle(AxleInfo& a);
  bool warnedNoDrive_ = false;
};

}  // namespace seabed
