// A fresh engine with input and physics for the gameplay cars: a flat ground box,
// a car from buildGameplayCar and helpers to run whole frames of one physics step
// each and to read the car's private working fields as the scenario runner does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/vehicle/CarRig.h"
#include "game/vehicle/car.h"
#include "tests/support/EngineFixture.h"

namespace sb {
inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace sb

namespace seabed::testing {

inline constexpr float kStep = 0.02f;  // one frame, one physics step

// Every gameplay car, the first set's six and then the second set's five.
inline int gameplayCarCount() {
  return static_cast<int>(firstSetCars().size() + secondSetCars().size());
}
inline const CarTuning& gameplayCar(int index) {
  const int first = static_cast<int>(firstSetCars().size());
  return index < first ? firstSetCar(index) : secondSetCar(index - first);
}

class CarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::testing::freshEngine();
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
  }
  void TearDown() override { sb::testing::endEngine(); }

  // A 4 km flat static box whose top is at y = 0: room for half a minute at top speed.
  static void ground() {
    sb::Object g = sb::Object::create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    auto& box = g.add<sb::BoxCollider>();
    box.size = {4000, 1, 4000};
  }

  // Gameplay car `index` (of gameplayCar) standing on the ground at the origin, facing +Z.
  sb::Object makeCar(int index = 0, sb::Vec3 at = {0, 0, 0}) {
    carObject = buildGameplayCar(gameplayCar(index), "Car");
    carObject.transform().setPosition(at);
    return carObject;
  }

  seabed::car& theCar() const { return *carObject.get<seabed::car>(); }
  sb::Rigidbody& body() const { return *carObject.get<sb::Rigidbody>(); }
  sb::Vec3 position() const { return carObject.transform().position(); }
  float forwardSpeed() const { return sb::dot(body().velocity(), carObject.transform().forward()); }
  float speedKmh() const { return body().velocity().length() * 3.6f; }

  // A registered field of the car as text (private working fields too).
  std::string field(const std::string& name) const {
    const sb::FieldInfo* f = theCar().classInfo().field(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? f->text(theCar()) : std::string();
  }
  float number(const std::string& name) const { return std::stof(field(name)); }

  static void frames(int n, float dt = kStep) {
    for (int k = 0; k < n; ++k) sb::engine::frame(dt);
  }
  static void run(float seconds) { frames(static_cast<int>(std::lround(seconds / kStep))); }

  // Key down for one frame, then up for one.
  static void press(const std::string& key) {
    sb::input::feedKey(key, true);
    frames(1);
    sb::input::feedKey(key, false);
    frames(1);
  }

  sb::Object carObject;
};

}  // namespace seabed::testing
