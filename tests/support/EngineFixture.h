// The engine set-up every test that runs frames shares: a fresh engine (no
// objects, subsystems, scenes, invokes or queued work; time scale 1), the ad SDK,
// input and vehicle flags reset, an empty store in memory, headless, the log kept
// off standard error; and the same clean state again after the test.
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
