/*
 * Turns driver input and gearbox torque into motor torque, brake torque and steering angles on the
 * wheel colliders, once per physics step. The stages hand data on through the axleInfos entries:
 * axle rpm is read off the colliders, the split writes axle and wheel torques, the slip test
 * zeroes some of them, and only then do the colliders receive them, so the order of the stages
 * matters. The slip, anti-lock and split rules are static and work from their arguments alone.
 */
#include "game/vehicle/CarController.h"

#include <cmath>

namespace seabed {

namespace {
constexpr float kSubstepSpeed = 5;  // m/s
constexpr int kSubsteps = 20;       // below and above it
// 2 pi / 60: turns rpm into radians per second, which times the radius in metres gives m/s.
constexpr float kRpmToMetresPerSecond = 0.10472f;
}  // namespace

SB_REFLECT(CarController) {
  r.field("vehicleIsActive", &CarController::vehicleIsActive)
      .field("axleInfos", &CarController::axleInfos)
      .field("engine", &CarController::engine)
      .field("transmission", &CarController::transmission)
      .field("sound", &CarController::sound)
      .field("lights", &CarController::lights)
      .field("smoke", &CarController::smoke)
      .field("inputs", &CarController::inputs)
      .field("debTorque", &CarController::debTorque)
      .field("velocity", &CarController::velocity)
      .field("speed", &CarController::speed)
      .field("previousSpeed", &CarController::previousSpeed)
      .field("direction", &CarController::direction)
      .field("speedSensitiveSteering", &CarController::speedSensitiveSteering)
      .field("maxSteeringAngle", &CarController::maxSteeringAngle)
      .field("minSteeringAngle", &CarController::minSteeringAngle)
      .field("awd", &CarController::awd)
      .field("brake", &CarController::brake)
      .field("maxAvailableTorque", &CarController::maxAvailableTorque)
      .field("wheelSlip", &CarController::wheelSlip)
      .field("motorAxleCount", &CarController::motorAxleCount)
      .field("maxBrakeTorque", &CarController::maxBrakeTorque)
      .field("brakeTorque", &CarController::brakeTorque)
      .field("abs", &CarController::abs);
  r.op("Active", &CarController::Active);
}

void CarController::onCreate() {
  motorAxleCount = countPoweredAxles();
}

int32_t CarController::countPoweredAxles() {
  int32_t n = 0;
  for (AxleInfo& a : axleInfos) {
    for (WheelInfo* w : {&a.leftWheel, &a.rightWheel})
      if (auto c = w->collider.lock())
        c->configureVehicleSubsteps(kSubstepSpeed, kSubsteps, kSubsteps);
    if (a.motor) ++n;
  }
  if (n == 0 && !warnedNoDrive_)
    sb::logLine("CarController on " + object().name() + ": no driven axle, so no drive torque");
  // Assigned on every call, so the message comes once per stretch without a driven axle and can
  // come again after one was driven in between.
  warnedNoDrive_ = n == 0;
  return n;
}

void CarController::onPhysicsStep() {
  transmission.Main(*this);
  engine.Main(*this);
  sound.Main(*this);
  lights.Main(*this);
  smoke.Main(*this);
  inputs.Main(*this);

  motorAxleCount = countPoweredAxles();
  measureSpeed();
  // In gear 0 yAxis is negated: -1 becomes a throttle of +1, which passes toWheelTorque on with
  // its own sign.
  const float throttle = transmission.gear == 0 ? -inputs.yAxis : inputs.yAxis;
  maxAvailableTorque = transmission.toWheelTorque * throttle;
  const float steerAngle = steeringLock() * inputs.xAxis;
  // Absolute values keep wheels turning opposite ways from cancelling: 100 and -100 rpm average
  // 100, not 0. Both colliders must exist from here on; countPoweredAxles alone tolerates an
  // absent one.
  for (AxleInfo& a : axleInfos)
    a.axleRpm =
        (std::fabs(a.leftWheel.collider->rpm()) + std::fabs(a.rightWheel.collider->rpm())) * 0.5f;
  distributeTorque();
  detectSlip();
  steerDriveAndBrake(steerAngle);
  UpdateWheelVisuals(axleInfos);
}

void CarController::measureSpeed() {
  previousSpeed = speed;
  auto body = object().get<sb::Rigidbody>();
  const sb::Vec3 local = transform().inverseTransformDirection(body->velocity());
  velocity = local.z;
  speed = std::fabs(velocity);
  direction = velocity < 0 ? -1 : 1;
}

float CarController::steeringLock() const {
  // With the defaults 42 and 7 the lock is 42 degrees at rest and 42 / 1.7 = 24.7 at 10 m/s.
  return maxSteeringAngle / ((speed / 100) * speedSensitiveSteering + 1);
}

void CarController::distributeTorque() {
  if (awd) {
    std::vector<bool> motors;
    std::vector<float> rpms;
    for (const AxleInfo& a : axleInfos) {
      motors.push_back(a.motor);
      rpms.push_back(a.axleRpm);
    }
    // Undriven axles keep their places in both lists, so shares lines up with axleInfos by index.
    const std::vector<float> shares = TorqueSplit(motors, rpms, maxAvailableTorque);
    for (size_t i = 0; i < axleInfos.size(); ++i)
      if (axleInfos[i].motor) axleInfos[i].torque = shares[i];
    debTorque = 0;
    for (AxleInfo& a : axleInfos) {
      auto& l = *a.leftWheel.collider;
      auto& r = *a.rightWheel.collider;
      const std::vector<float> w = TorqueSplit({true, true}, {l.rpm(), r.rpm()}, a.torque);
      // An airborne wheel's share is dropped, not handed to the wheel on the other side.
      a.leftWheel.torque = l.isGrounded() ? w[0] : 0;
      a.rightWheel.torque = r.isGrounded() ? w[1] : 0;
      debTorque += a.torque;
    }
    return;
  }
  for (AxleInfo& a : axleInfos) {
    if (!a.motor) continue;
    // The divisor is at least 1 here, since only a driven axle gets this far and the count was
    // taken earlier in the same step.
    a.torque = maxAvailableTorque / static_cast<float>(motorAxleCount);
    a.leftWheel.torque = a.rightWheel.torque = a.torque * 0.5f;
  }
}

void CarController::detectSlip() {
  wheelSlip = false;
  // There is no early exit, because the test also refreshes each wheel's slip flag, which the
  // second loop reads.
  for (AxleInfo& a : axleInfos)
    for (WheelInfo* w : {&a.leftWheel, &a.rightWheel})
      if (DetectWheelSlip(*w, speed)) w->torque = 0;
  for (const AxleInfo& a : axleInfos)
    if (a.leftWheel.slip || a.rightWheel.slip) {
      wheelSlip = true;
      break;
    }
}

void CarController::steerDriveAndBrake(float steerAngle) {
  for (AxleInfo& a : axleInfos) {
    auto& l = *a.leftWheel.collider;
    auto& r = *a.rightWheel.collider;
    if (a.steering) l.steerAngle = r.steerAngle = steerAngle * a.steerCoeff;
    if (a.motor) {
      l.motorTorque = a.leftWheel.torque;
      r.motorTorque = a.rightWheel.torque;
    } else {
      // The awd split divides a.torque between the wheels of undriven axles too, so it has to be 0
      // for them.
      a.torque = 0;
      l.motorTorque = r.motorTorque = 0;
    }
    brakeAxle(a);
  }
}

void CarController::brakeAxle(AxleInfo& a) {
  auto& l = *a.leftWheel.collider;
  auto& r = *a.rightWheel.collider;
  // Input against the motion brakes (and once set, the later axles brake too).
  if (std::fabs(inputs.yAxis) > 0.2f && inputs.direction != static_cast<float>(direction) &&
      speed > 0.2f) {
    brake = true;
    brakeTorque = maxBrakeTorque;
  }
  if (!brake) {
    l.brakeTorque = r.brakeTorque = 0;
    return;
  }
  const float share = brakeTorque * 0.25f;
  // At 0.5 m/s and below the anti-lock rule is left out: it would release a wheel that has stopped
  // while the car still creeps.
  if (abs && speed > 0.5f) {
    // The left and right wheels let go at different wheel speeds (2 and 5 rpm per m/s).
    a.leftWheel.brakeTorque = antiLock(share, l.rpm(), speed, 2);
    a.rightWheel.brakeTorque = antiLock(share, r.rpm(), speed, 5);
  } else {
    a.leftWheel.brakeTorque = a.rightWheel.brakeTorque = share;
  }
  l.brakeTorque = a.leftWheel.brakeTorque;
  r.brakeTorque = a.rightWheel.brakeTorque;
}

std::vector<float> CarController::TorqueSplit(const std::vector<bool>& enabled,
                                              std::vector<float> rpms, float availableTorque) {
  std::vector<float> out(rpms.size(), 0.0f);
  int count = 0;
  bool slowOne = false;
  float sum = 0;
  for (size_t i = 0; i < rpms.size(); ++i) {
    rpms[i] = std::fabs(rpms[i]);
    if (i >= enabled.size() || !enabled[i]) continue;
    ++count;
    sum += rpms[i];
    // One slow shaft forces the even split. That also covers shafts all at rest, where sum is 0
    // and the weights below are unusable.
    if (rpms[i] < 1) slowOne = true;
  }
  if (count == 0) return out;
  float weights = 0;
  // Shafts at 100 and 300 rpm weigh 0.75 and 0.25, so 400 N m splits into 300 and 100. The weights
  // of n shafts add up to n - 1, hence the later division by their sum.
  for (size_t i = 0; i < rpms.size(); ++i)
    if (i < enabled.size() && enabled[i]) weights += 1 - rpms[i] / sum;
  for (size_t i = 0; i < rpms.size(); ++i) {
    if (i >= enabled.size() || !enabled[i]) continue;
    if (count == 1)
      out[i] = availableTorque;
    else if (slowOne)
      out[i] = availableTorque / static_cast<float>(count);
    else
      out[i] = (1 - rpms[i] / sum) / weights * availableTorque;
  }
  return out;
}

bool CarController::DetectWheelSlip(WheelInfo& wheel, float speed) {
  const auto& c = *wheel.collider;
  wheel.slip = slips(c.radius, c.rpm(), speed);
  return wheel.slip;
}

bool CarController::slips(float radius, float rpm, float speed) {
  // A 0.5 m wheel at 400 rpm has a surface speed of 20.9 m/s; on a car doing 10 m/s the bound is
  // 18, so it slips.
  const float surface = std::fabs(radius * rpm * kRpmToMetresPerSecond);
  return surface > speed * 1.5f + 3;
}

float CarController::antiLock(float share, float wheelRpm, float speed, float factor) {
  return std::fabs(wheelRpm) < factor * speed ? 0 : share;
}

void CarController::UpdateWheelVisuals(std::vector<AxleInfo>& axles) {
  for (AxleInfo& a : axles) {
    UpdateWheel(a.leftWheel);
    UpdateWheel(a.rightWheel);
  }
}

void CarController::UpdateWheel(WheelInfo& wheel) {
  sb::Vec3 p;
  sb::Quat q;
  wheel.collider->getWorldPose(p, q);
  wheel.visual.transform().setPositionAndRotation(p, q);
}

void CarController::Active(int state) {
  vehicleIsActive = state != 0;
}

}  // namespace seabed
