// A small proving ground for the wheel colliders: a fresh engine with physics, a
// flat (or tilted) static plane, and a 1,200 kg box car with four wheels on child
// objects.
#pragma once

#include <cmath>
#include <vector>

#include "PhysicsFixture.h"

namespace sb::physics::test {

inline constexpr float kCarMass = 1200;
inline constexpr float kWheelRadius = 0.34f;
// Wheel tops sit level with the body's origin; with the suspension at rest the
// origin rides about half a metre above the ground.
inline constexpr float kRideHeight = 0.65f;
// A height at which the wheels of a car held still reach the ground (the rays
// reach suspensionDistance + radius = 0.64 m below the origin).
inline constexpr float kHeldHeight = 0.5f;

struct TestCar {
  Object body;
  Ref<Rigidbody> rb;
  Ref<WheelCollider> fl, fr, rl, rr;

  std::vector<Ref<WheelCollider>> wheels() const { return {fl, fr, rl, rr}; }
  std::vector<Ref<WheelCollider>> front() const { return {fl, fr}; }
  std::vector<Ref<WheelCollider>> rear() const { return {rl, rr}; }
  Vec3 position() const { return body.transform().position(); }
  Vec3 forward() const { return body.transform().forward(); }
  float forwardSpeed() const { return dot(rb->velocity(), forward()); }

  void motor(const std::vector<Ref<WheelCollider>>& ws, float torque) const {
    for (auto& w : ws) w->motorTorque = torque;
  }
  void brake(const std::vector<Ref<WheelCollider>>& ws, float torque) const {
    for (auto& w : ws) w->brakeTorque = torque;
  }
  void steer(float degrees) const {
    for (auto& w : front()) w->steerAngle = degrees;
  }
};

class WheelFixture : public PhysicsFixture {
 protected:
  // A 200 m static plane through the origin, tilted by tiltDeg about X (its
  // surface then falls towards +Z).
  static Ref<BoxCollider> ground(float tiltDeg = 0) {
    Object g = Object::create("Ground");
    const Quat tilt = Quat::angleAxis(tiltDeg, Vec3::right());
    g.transform().setPositionAndRotation(tilt * Vec3{0, -0.5f, 0}, tilt);
    auto& box = g.add<BoxCollider>();
    box.size = {200, 1, 200};
    return Ref<BoxCollider>(box);
  }

  // The car, its origin at `at` (on the plane: a point kRideHeight above it),
  // facing along rot * +Z.
  static TestCar car(Vec3 at = {0, kRideHeight, 0}, Quat rot = Quat::identity()) {
    TestCar c;
    c.body = Object::create("Car");
    c.body.transform().setPositionAndRotation(at, rot);
    auto& rb = c.body.add<Rigidbody>();
    rb.mass = kCarMass;
    c.rb = Ref<Rigidbody>(rb);
    auto& box = c.body.add<BoxCollider>();
    box.size = {1.7f, 0.5f, 4.2f};
    rb.setCenterOfMass({0, -0.25f, 0});
    auto wheel = [&](const char* name, float x, float z) {
      Object o = Object::create(name, c.body);
      o.transform().setLocalPosition({x, 0, z});
      auto& w = o.add<WheelCollider>();
      w.radius = kWheelRadius;
      return Ref<WheelCollider>(w);
    };
    c.fl = wheel("FL", -0.8f, 1.35f);
    c.fr = wheel("FR", 0.8f, 1.35f);
    c.rl = wheel("RL", -0.8f, -1.35f);
    c.rr = wheel("RR", 0.8f, -1.35f);
    return c;
  }

  // Sets the car going at speed along its forward axis and lets the wheels
  // take up the rolling speed.
  static void launch(const TestCar& c, float speed) {
    c.rb->setVelocity(c.forward() * speed);
    for (auto& w : c.wheels()) w->brakeTorque = 0;
    run(1.0f);
  }
};

}  // namespace sb::physics::test
