// A fresh engine and store per test with a small level scene for the second level
// controller: two cars (car 1 tagged "Car"), three level roots with their start
// points, the controls canvas and everything addSecondController makes.
// startLevel() runs the first frame, so play_scene_code has started.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/scenes/SecondController.h"
#include "game/session/play_scene_code.h"
#include "game/state/Keys.h"
#include "tests/support/EngineFixture.h"

namespace seabed::testing {

constexpr float kDt = 1 / 60.f;

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::testing::freshEngine();
    play_scene_code::instance.reset();  // a fresh run: no controller has started yet
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
    sb::ads::AdSettings ads;
    ads.latency = 0.1;
    ads.duration = 0.5;
    sb::engine::addSubsystem(sb::ads::makeAdsSubsystem(ads));
  }

  void TearDown() override { sb::testing::endEngine(); }

  // Builds the scene (levels hidden, cars hidden) without running a frame.
  SecondController buildScene(int levels = 3) {
    for (int i = 0; i < 2; ++i) {
      sb::Object car = sb::Object::create("Car" + std::to_string(i));
      car.setTag("Car");
      car.setActive(false);
      cars.push_back(car);
    }
    for (int l = 0; l < levels; ++l) {
      sb::Object root = sb::Object::create("level" + std::to_string(l));
      sb::Object start = sb::Object::create("startingpoint" + std::to_string(l), root);
      start.transform().setPosition({10.0f * static_cast<float>(l), 1, 5});
      start.transform().setEulerAngles({0, 30.0f * static_cast<float>(l), 0});
      root.setActive(false);
      levelRoots.push_back(root);
    }
    SecondControllerSetup s;
    s.cars = cars;
    s.levels = levelRoots;
    for (int l = 0; l < levels; ++l) s.times.push_back(60.0f + static_cast<float>(l));
    s.controlsCanvas = sb::vehiclepkg::buildControlsCanvas();
    for (int i = 0; i < 3; ++i) {
      s.cameras[static_cast<size_t>(i)] = sb::Object::create("Cam" + std::to_string(i + 1));
    }
    scene = addSecondController(s);
    return scene;
  }

  // Builds the scene and runs its first frame.
  play_scene_code& startLevel(int levels = 3) {
    buildScene(levels);
    frames(1);
    return scene.controller.get();
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) sb::engine::frame(kDt);
  }

  // A contact from the object that carries the other body.
  static sb::physics::Contact contactWith(sb::Object other) {
    sb::physics::Contact c;
    c.otherObject = other;
    return c;
  }

  // A plain object with the given tag.
  static sb::Object tagged(const std::string& tag, const std::string& name = "Body") {
    sb::Object o = sb::Object::create(name);
    o.setTag(tag);
    return o;
  }

  play_scene_code& controller() { return scene.controller.get(); }

  std::vector<sb::Object> cars;
  std::vector<sb::Object> levelRoots;
  SecondController scene;
};

}  // namespace seabed::testing
