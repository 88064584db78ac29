#include "game/vehicle/car.h"

#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "game/vehicle/CarMath.h"

namespace seabed {

using sb::Object;
using sb::Quat;
using sb::Vec3;

SB_REFLECT(car) {
  r.field("controlled", &car::controlled)
      .field("fourWheelDrive", &car::fourWheelDrive)
      .field("centerOfMass", &car::centerOfMass)
      .field("steerWheel", &car::steerWheel)
      .field("steerAngle", &car::steerAngle)
      .field("cams", &car::cams)
      .field("backLights", &car::backLights)
      .field("hands", &car::hands)
      .field("color", &car::color)
      .field("Cdrag", &car::Cdrag)
      .field("Fdrag", &car::Fdrag)
      .field("maxTorque", &car::maxTorque)
      .field("maxBrakeTorque", &car::maxBrakeTorque)
      .field("MaxWheelRotateAngle", &car::MaxWheelRotateAngle)
      .field("lowestSpeedAtSteer", &car::lowestSpeedAtSteer)
      .field("lowSpeedSteerAngle", &car::lowSpeedSteerAngle)
      .field("highSpeedSteerAngle", &car::highSpeedSteerAngle)
      .field("torque", &car::torque)
      .field("steerWheelAngle", &car::steerWheelAngle)
      .field("steerWheelRotateFactor", &car::steerWheelRotateFactor)
      .field("braked", &car::braked)
      .field("WheelFrontRight", &car::WheelFrontRight)
      .field("WheelFrontLeft", &car::WheelFrontLeft)
      .field("WheelRearRight", &car::WheelRearRight)
      .field("WheelRearLeft", &car::WheelRearLeft)
      .field("wheelFR", &car::wheelFR)
      .field("wheelFL", &car::wheelFL)
      .field("wheelRR", &car::wheelRR)
      .field("wheelRL", &car::wheelRL)
      .field("viewTargets", &car::viewTargets)
      .field("speed", &car::speed)
      .field("oldAngle", &car::oldAngle)
      .field("newAngle", &car::newAngle)
      .field("timer", &car::timer)
      .field("angleChangeTimer", &car::angleChangeTimer)
      .field("steerwheelOffset", &car::steerwheelOffset)
      .field("i", &car::i)
      .readOnly("rot", [](const car& c) {
        Vec3 e = c.rot.eulerAngles();
        return sb::formatVec3(e);
      });
}

sb::Rigidbody& car::body() const {
  return object().get<sb::Rigidbody>().get();
}

// Needs at least one back light, since the shared tint is read from the first. The centre of mass
// is taken once, so moving its object later does not change the body.
void car::onCreate() {
  body().setCenterOfMass(centerOfMass.transform().localPosition());
  color = backLights[0].get<sb::render::Renderer>()->material().color("_TintColor");
  // The rest pose is taken relative to the model's parent, the pose it is turned
  // from every frame, so a car made already turned on its start point keeps its
  // steering wheel in place.
  rot = steerWheel.transform().localRotation();
  hands.setActive(false);
  // View 0 is left as it is, matching the starting value of i.
  for (int k = 1; k < cams.size(); ++k) cams[k].setActive(false);
}

void car::onFrame() {
  if (!controlled) return;
  CameraSwitch();
  control();
}

void car::onPhysicsStep() {
  if (controlled) {
    Vec3 v = body().velocity();
    // Converts m/s to km/h, so 10 m/s reads as 36.
    speed = v.length() * 3.6f;
    // Length has no sign, so the direction comes from the velocity's part along the car's forward
    // axis.
    travel_ = sb::dot(v, transform().forward()) < 0 ? -1.0f : 1.0f;
    HandBrake();
  }
  // Uses the speed just measured. While the car is not controlled, speed keeps its last value and
  // so the drag does too.
  Fdrag = carmath::dragTorque(Cdrag, speed);
  WheelOffset(wheelFL, *WheelFrontLeft);
  WheelOffset(wheelFR, *WheelFrontRight);
  WheelOffset(wheelRL, *WheelRearLeft);
  WheelOffset(wheelRR, *WheelRearRight);
  // Runs after HandBrake, so a change of brake state shows in the same step.
  for (Object light : backLights)
    light.get<sb::render::Renderer>()->material().setColor("_TintColor", color);
}

void car::CameraSwitch() {
  if (!sb::render::Camera::main()) {
    sb::logLine("please add a camera to the scene with tag 'MainCamera' ");
    return;
  }
  if (sb::input::keyDown("c")) {
    cams[i].setActive(false);
    // Past the views whose car is out of play (view 0 is always there).
    for (int tries = 0; tries < cams.size(); ++tries) {
      ++i;
      if (i >= cams.size()) i = 0;
      if (viewShowsSomething(i)) break;
    }
    cams[i].setActive(true);
    hands.setActive(i == 1);
  }
  if (i == 1) {
    // The main camera may have changed with the views; the one in force now rides
    // with the interior view.
    if (auto main = sb::render::Camera::main()) {
      sb::Transform view = cams[1].transform();
      main->transform().setPositionAndRotation(view.position(), view.rotation());
    }
  }
}

bool car::viewShowsSomething(int view) const {
  if (view == 0 || view >= viewTargets.size()) return true;
  const sb::Object shows = viewTargets[view];
  return !shows.alive() || shows.activeInHierarchy();
}

void car::control() {
  float vertical = sb::input::axis("Vertical");
  torque = carmath::driveTorque(maxTorque, vertical, speed, Fdrag, travel_);
  WheelRearRight->motorTorque = torque;
  WheelRearLeft->motorTorque = torque;
  if (fourWheelDrive) {
    WheelFrontLeft->motorTorque = torque;
    WheelFrontRight->motorTorque = torque;
  }
  SteerWheelControl();
}

void car::SteerWheelControl() {
  float dt = sb::time::deltaTime();
  // The shake is drawn anew when the wait runs out and grows with speed, so there is none at
  // standstill. Adding to the timer, rather than setting it, keeps the overshoot from stretching
  // the average wait.
  if (angleChangeTimer < 0) {
    steerwheelOffset =
        sb::random::range(carmath::kShakeFactorMin, carmath::kShakeFactorMax) * speed;
    angleChangeTimer += sb::random::range(carmath::kShakeWaitMin, carmath::kShakeWaitMax);
  }
  float a = carmath::steerLock(lowSpeedSteerAngle, highSpeedSteerAngle, lowestSpeedAtSteer, speed) *
            sb::input::axis("Horizontal");
  WheelFrontRight->steerAngle = a;
  WheelFrontLeft->steerAngle = a;
  timer += dt * steerWheelRotateFactor;
  // The model turns ten times as far as the road wheels: 32 degrees at the wheels aims for 320,
  // plus the shake.
  steerWheelAngle = newAngle = sb::lerp(oldAngle, 10 * a + steerwheelOffset, timer);
  // The rest rotation stands on the left, so the turn is about the model's own Y axis.
  steerWheel.transform().setLocalRotation(rot * Quat::euler(0, steerWheelAngle, 0));
  oldAngle = steerWheelAngle;
  if (steerWheelAngle == newAngle) timer = 0;
  angleChangeTimer -= dt;
}

void car::HandBrake() {
  float vertical = sb::input::axis("Vertical");
  if (carmath::handBrakeApplied(sb::input::button("Jump"), vertical, speed)) {
    braked = true;
    WheelRearLeft->brakeTorque = maxBrakeTorque;
    WheelRearRight->brakeTorque = maxBrakeTorque;
    WheelRearRight->motorTorque = 0;
    WheelRearLeft->motorTorque = 0;
    if (fourWheelDrive) {
      WheelFrontLeft->brakeTorque = maxBrakeTorque;
      WheelFrontRight->brakeTorque = maxBrakeTorque;
      WheelFrontLeft->motorTorque = 0;
      WheelFrontRight->motorTorque = 0;
    }
    color.a = carmath::kBrakeLightOn;
  } else {
    braked = false;
    // All four brakes are released whatever fourWheelDrive says, so front brakes set earlier do
    // not stay on after it is switched off.
    WheelRearLeft->brakeTorque = 0;
    WheelRearRight->brakeTorque = 0;
    WheelFrontLeft->brakeTorque = 0;
    WheelFrontRight->brakeTorque = 0;
    color.a = carmath::kBrakeLightOff;
  }
}

void car::WheelOffset(Object model, sb::WheelCollider& collider) {
  Vec3 p;
  Quat q;
  collider.getWorldPose(p, q);
  model.transform().setPositionAndRotation(p, q);
}

}  // namespace seabed
