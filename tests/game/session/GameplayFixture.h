// A fresh engine and store per test with a small gameplay scene for the first level
// controller: three cars (car 2 already active, as a scene may leave one), three
// level roots each with its "startingpoint<L>", the three panels, the controls
// canvas and the timer label, and stand-in scenes for every name the controller
// loads. startLevel() runs the first frame, so gameplay has started.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/session/gameplay.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"
#include "tests/support/EngineFixture.h"

namespace seabed::testing {

class GameplayTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.125f;  // frame time, exact in binary

  void SetUp() override {
    sb::testing::freshEngine();
    gameplay::instance.reset();
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    for (const char* name :
         {ids::kCity, ids::kMainMenuB, ids::kLevelSelectionB, ids::kCarSelection})
      sb::scenes::registerScene(name, [] {});
  }

  void TearDown() override { sb::testing::endEngine(); }

  // Builds the scene without running a frame. times[L] is level L's limit.
  gameplay& buildScene(std::vector<float> times = {60, 61, 62}) {
    sb::Object session = sb::Object::create("Gameplay");
    gameplay& g = session.add<gameplay>();
    for (int i = 0; i < 3; ++i) {
      sb::Object car = sb::Object::create("Car" + std::to_string(i));
      car.setActive(i == 2);
      cars.push_back(car);
      g.cars.push_back(car);
    }
    for (int l = 0; l < 3; ++l) {
      sb::Object root = sb::Object::create("level" + std::to_string(l));
      sb::Object start = sb::Object::create(ids::startPointName(l), root);
      start.transform().setPosition({10.0f * static_cast<float>(l), 1.5f, -4});
      start.transform().setEulerAngles({0, 40.0f * static_cast<float>(l) + 5, 0});
      root.setActive(false);
      levels.push_back(root);
      g.level_objects.push_back(root);
    }
    for (float t : times) g.time.push_back(t);
    g.pause_panel = hiddenObject("PausePanel");
    g.levelclear_panel = hiddenObject("LevelClearPanel");
    g.levelfail_panel = hiddenObject("LevelFailPanel");
    g.pyx_canvas = sb::Object::create("ControllerCanvas");
    g.RemainingTime = sb::Object::create("RemainingTime").add<sb::ui::Label>();
    controller = &g;
    return g;
  }

  gameplay& startLevel(std::vector<float> times = {60, 61, 62}) {
    buildScene(std::move(times));
    frames(1);
    return *controller;
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) sb::engine::frame(kDt);
  }

  static sb::Object hiddenObject(const std::string& name) {
    sb::Object o = sb::Object::create(name);
    o.setActive(false);
    return o;
  }

  static bool near(sb::Vec3 a, sb::Vec3 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f &&
           std::fabs(a.z - b.z) < 1e-4f;
  }

  // The four panels as shown: canvas, pause, clear, fail.
  std::vector<bool> layout() const {
    return {controller->pyx_canvas.activeSelf(), controller->pause_panel.activeSelf(),
            controller->levelclear_panel.activeSelf(), controller->levelfail_panel.activeSelf()};
  }

  std::string remaining() const {
    return controller->classInfo().field("remainingtime")->text(*controller);
  }

  std::vector<sb::Object> cars;
  std::vector<sb::Object> levels;
  gameplay* controller = nullptr;
};

}  // namespace seabed::testing
