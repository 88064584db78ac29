// The engine set-up every test that runs frames shares: engine::reset() (no
// objects, subsystems, scenes, invokes or queued work; time scale 1, seed 1; every
// area as a run finds it, the store empty in memory), headless, the log kept off
// standard error; and a reset engine again after the test.
#pragma once

#include <gtest/gtest.h>

namespace sb::testing {

// For fixtures of their own: call freshEngine() first in SetUp and endEngine() in
// TearDown.
void freshEngine();
void endEngine();
// n frames of dt seconds.
void runFrames(int n, float dt = 1 / 60.f);

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override { freshEngine(); }
  void TearDown() override { endEngine(); }
};

}  // namespace sb::testing
