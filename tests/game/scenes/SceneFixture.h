// A fresh engine (input and physics, no renderer) for building whole gameplay
// scenes on a screen of a given size.
#pragma once

#include <gtest/gtest.h>

#include "engine/ads/AdSdk.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/session/play_scene_code.h"

namespace seabed::testing {

class SceneTest {
 protected:
  void start(sb::Vec2 screen) {
    sb::engine::reset();
    sb::setLogToStderr(false);
    play_scene_code::instance.reset();
    sb::engine::setHeadless(true);
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
    sb::input::setScreenSize(screen);
  }
  void stop() {
    sb::engine::reset();
    sb::input::setScreenSize({0, 0});
    sb::setLogToStderr(true);
  }
};

}  // namespace seabed::testing
