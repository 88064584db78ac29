// The game's own driving model for a four-wheeled car: a rigid body on four wheel
// colliders, driven by the "Vertical" and "Horizontal" axes, held by a hand brake
// ("Jump", or standing still with no input), with a turning steering-wheel model,
// back lights tinted by brake state and the camera views cycled with C.
//
// While `controlled` is set it reads the input, switches cameras, measures the
// speed and works the hand brake; the wheel models follow their colliders and the
// back lights get their tint every physics step whatever `controlled` says. The
// skid marks and the gearbox act only while `controlled` is set; the driver's
// hands follow `steerWheelAngle`.
//
// The rigid body sits on the component's own object. Every scene reference below
// is required.
#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

class car : public sb::Component {
  SB_COMPONENT(car)

 public:
  bool controlled = true;            // input, cameras, speed and hand brake run only while set
  bool fourWheelDrive = false;       // the front wheels are driven and braked too
  sb::Object centerOfMass;           // its local position becomes the body's centre of mass
  sb::Object steerWheel;             // the steering-wheel model, turned about its local Y axis
  float steerAngle = 0;              // kept for the scenes; nothing reads it
  sb::Array<sb::Object> cams;        // cycled with C: 0 the start view, 1 the interior view
  sb::Array<sb::Object> backLights;  // renderers whose "_TintColor" shows the brake state
  sb::Object hands;                  // the driver's hands, shown only in the interior view
  sb::Color color;                   // back-light tint, read from back light 0 when created
  float Cdrag = 0.2f;                // drag coefficient, N m per (km/h)^2
  float Fdrag = 0;                   // drag torque, every physics step, N m
  float maxTorque = 1000;            // motor torque at full "Vertical", N m per driven wheel
  float maxBrakeTorque = 1000;       // hand-brake torque, N m per braked wheel
  float MaxWheelRotateAngle = 14;    // kept for the scenes; nothing reads it
  float lowestSpeedAtSteer = 45;     // m/s at which the lock is down to highSpeedSteerAngle
  float lowSpeedSteerAngle = 32;     // steering lock at standstill, degrees
  float highSpeedSteerAngle = 1;     // steering lock at speed, degrees
  float torque = 0;                  // drive torque last set, after drag
  float steerWheelAngle = 0;         // steering-wheel model angle, degrees
  float steerWheelRotateFactor = 1;  // how fast the model follows, per second
  bool braked = false;               // the hand brake holds
  sb::Ref<sb::WheelCollider> WheelFrontRight;
  sb::Ref<sb::WheelCollider> WheelFrontLeft;
  sb::Ref<sb::WheelCollider> WheelRearRight;
  sb::Ref<sb::WheelCollider> WheelRearLeft;
  sb::Object wheelFR;  // the wheel models, placed at their colliders' poses
  sb::Object wheelFL;
  sb::Object wheelRR;
  sb::Object wheelRL;
  // What each view of `cams` follows: C skips a view whose car is out of play
  // (set, but not active); none, or no entry: the view is always there.
  sb::Array<sb::Object> viewTargets;

  void onCreate() override;
  void onFrame() override;
  void onPhysicsStep() override;

 private:
  void control();
  void SteerWheelControl();
  void HandBrake();
  void CameraSwitch();
  static void WheelOffset(sb::Object model, sb::WheelCollider& collider);
  bool viewShowsSomething(int view) const;
  sb::Rigidbody& body() const;

  float speed = 0;             // km/h
  float oldAngle = 0;          // steering-wheel model angle of the last frame
  float newAngle = 0;          // and of this one
  float timer = 0;             // smoothing fraction of the model angle
  float angleChangeTimer = 0;  // seconds until the next shake offset
  float steerwheelOffset = 0;  // shake offset, degrees
  int32_t i = 0;               // the active camera in cams
  sb::Quat rot;                // rest rotation of the steering-wheel model
  float travel_ = 1;           // +1 rolling forwards or standing, -1 backwards
};

}  // namespace seabed
