// The wheel collider: the wheel of every car. It sits on a child object of a
// rigid body; its suspension is a cast along the object's down axis, its tyre
// forces come from the wheel's slips through two friction curves, and its spin
// integrates motor torque, brake torque and the road's reaction.
//
// Geometry: the ray starts at the wheel's centre at full compression (object
// position + object rotation * center) and runs down the object's -Y axis over
// suspensionDistance + radius. The wheel centre sits `travel` below the start,
// travel = suspensionDistance - compression (metres).
//
// Suspension: force = spring * (compression - rest) + preload + damper *
// compression speed, never pulling, along the wheel's up axis. The preload is the
// body's weight shared evenly over its wheels, so a car at rest sits with its
// wheels near targetPosition of their travel (never closer than 10 % of the travel
// to full extension, which keeps a resting wheel clear of the end of its ray).
//
// Tyre: the contact patch is a stiff, damped spring (deflection z in the ground
// plane) that relaxes over a relaxation length as the tyre rolls. Rolling fast it
// gives force = curve(slip) * load, the slips being forward: (wheel surface speed
// - ground speed) / max(|ground speed|, 1 m/s), sideways: lateral speed / the same
// normaliser. Standing still it holds the patch where it is, so a braked car on a
// slope stays put instead of creeping. The spring, the wheel's spin and the patch
// velocity are solved implicitly each sub-step; when the needed force leaves the
// friction ellipse (peaks: each curve's extremum x load) the tyre slides and the
// force follows the curves at the combined slip.
#pragma once

#include "engine/physics/Physics.h"

namespace sb {

// Tyre force (as a fraction of the load) against slip: rises linearly to the
// extremum, falls smoothly to the asymptote, then stays there; scaled by
// stiffness. Typical slips: forward extremum 0.4, sideways extremum 0.2.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float evaluate(float slip) const;  // of |slip|, >= 0
};

struct JointSpring {
  float spring = 35000;         // N/m
  float damper = 4500;          // N/(m/s)
  float targetPosition = 0.5f;  // 0 = fully extended, 1 = fully compressed
};

// The wheel's contact with the ground in the last step.
struct WheelHit {
  Vec3 point;  // world contact point
  Vec3 normal;
  Vec3 forwardDir;         // the tyre's rolling direction on the ground
  Vec3 sidewaysDir;        // to the tyre's right on the ground
  float force = 0;         // suspension force, N
  float forwardSlip = 0;   // > 0 when the tyre spins faster than the ground moves
  float sidewaysSlip = 0;  // > 0 when the patch slides to the tyre's right
  // The tyre's slip angle, degrees (> 0 sliding to its right): the angle between
  // where the tyre points and where its patch moves over the ground (the rolling
  // speed counted no lower than 1 m/s, so a tyre at rest reads 0). Rolling
  // straight it stays near 0 and in an ordinary bend within 2 or 3; from about 5
  // the tyre works at the edge of its grip and lays rubber, and past the sideways
  // curve's extremum it slides.
  float sidewaysSlipAngle = 0;
  Ref<Collider> collider;  // empty when the wheel is in the air
};

class WheelCollider : public Collider {
  SB_COMPONENT(WheelCollider)
 public:
  Vec3 center{0, 0, 0};             // local to the wheel's object
  float radius = 0.5f;              // m
  float mass = 20;                  // kg; inertia 0.5 * mass * radius^2
  float wheelDampingRate = 0.25f;   // N m per rad/s, slows a free wheel
  float suspensionDistance = 0.3f;  // m of travel
  float forceAppPointDistance = 0;  // up from the wheel's bottom, where tyre forces act
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  float motorTorque = 0;  // N m, positive drives forward
  float brakeTorque = 0;  // N m, >= 0; enough of it locks the wheel
  float steerAngle = 0;   // degrees about the wheel's up axis; positive turns right

  float rpm() const;  // signed, positive rolling forward
  bool isGrounded() const;
  // Position at the suspension's current compression; rotation = body rotation x
  // steer x spin (about the wheel's X axis).
  void getWorldPose(Vec3& position, Quat& rotation) const;
  // False (and hit.collider empty) when the wheel is in the air.
  bool getGroundHit(WheelHit& hit) const;
  // The last step's suspension compression, 0 (extended) .. 1 (compressed).
  float compression() const;

  // Sub-stepping of this body's wheels (every wheel collider of the same rigid
  // body takes the settings): below speedThreshold (m/s) each physics step is
  // split into stepsBelow sub-steps, above it into stepsAbove. Counts are kept
  // within 1..100.
  void configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);
  // The sub-step count for the body's current speed (1 until configured).
  int substepCount() const;

  // Advanced by the physics subsystem once per (sub-)step, before the world
  // steps; not for game code.
  void simulate(float dt);

  // Switched off, the wheel leaves the ground (it is no shape of its body and
  // makes no contacts of its own).
  void onDisable() override;

 private:
  struct Frame;
  struct Contact;
  Frame frame() const;
  void spinFree(float dt);
  void leaveGround();
  // The sections of one sub-step (simulate).
  bool castGround(const Frame& f, const std::shared_ptr<Rigidbody>& body, physics::RayHit& ray);
  void meetGround(const Frame& f, const std::shared_ptr<Rigidbody>& body, float dt, Contact& c);
  void tyreForces(const std::shared_ptr<Rigidbody>& body, float dt, bool wasGrounded, Contact& c);
  void pushAt(const std::shared_ptr<Rigidbody>& body, const Contact& c);

  float spin_ = 0;         // radians, wheel rotation about its axle, 0..2 pi
  float angularVel_ = 0;   // rad/s
  float compression_ = 0;  // metres of travel used
  float deflectX_ = 0;     // contact patch deflection, m, along forwardDir
  float deflectY_ = 0;     // and along sidewaysDir
  bool grounded_ = false;
  WheelHit hit_;
  // The inputs of the last sub-step: a sleeping body wakes when they change.
  float lastMotor_ = 0, lastBrake_ = 0, lastSteer_ = 0;
  float substepThreshold_ = 5;
  int stepsBelow_ = 1;
  int stepsAbove_ = 1;
};

}  // namespace sb
