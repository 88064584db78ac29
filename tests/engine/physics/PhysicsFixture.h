// A fresh engine with the physics subsystem, and small builders for bodies,
// static boxes and event recorders.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace sb {

inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

namespace physics::test {

inline constexpr float kStep = 0.02f;

// Records the physics events its object receives.
class EventRecorder : public Component, public ContactHandler {
  SB_COMPONENT(EventRecorder)
 public:
  std::vector<Contact> contacts;
  std::vector<Ref<Collider>> entries;
  void onContactBegin(const Contact& c) override { contacts.push_back(c); }
  void onTriggerEntry(Collider& entering) override { entries.emplace_back(entering); }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    setLogToStderr(false);
    engine::addSubsystem(makePhysicsSubsystem());
  }
  void TearDown() override {
    engine::reset();
    setLogToStderr(true);
  }

  // Runs whole frames of one physics step each for about this long.
  static void run(float seconds) {
    const int n = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
    for (int i = 0; i < n; ++i) engine::frame(kStep);
  }

  // A static box; its top face at `top` when centred below it.
  static Ref<BoxCollider> staticBox(const std::string& name, Vec3 centre, Vec3 size) {
    Object o = Object::create(name);
    o.transform().setPosition(centre);
    auto& b = o.add<BoxCollider>();
    b.size = size;
    return Ref<BoxCollider>(b);
  }
  // A 100 m floor whose top is at y = 0.
  static Ref<BoxCollider> floor() { return staticBox("Floor", {0, -0.5f, 0}, {100, 1, 100}); }

  // A dynamic body with one collider of type C on the same object.
  template <class C>
  static Ref<Rigidbody> body(const std::string& name, Vec3 at, float mass = 1) {
    Object o = Object::create(name);
    o.transform().setPosition(at);
    o.add<C>();
    auto& rb = o.add<Rigidbody>();
    rb.mass = mass;
    return Ref<Rigidbody>(rb);
  }
};

}  // namespace physics::test
}  // namespace sb
