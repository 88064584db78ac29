// A fresh engine with only the input subsystem, run at a fixed 0.02 s a frame so
// the smoothed axes move 0.06 a frame.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/input/Input.h"

namespace sb::input::test {

constexpr float kDt = 0.02f;
constexpr float kStep = 3.0f * kDt;  // smoothed axis change per frame

inline void frames(int n = 1) {
  for (int i = 0; i < n; ++i) engine::frame(kDt);
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    setLogToStderr(false);
    setScreenSize({1600, 1000});
    engine::addSubsystem(makeInputSubsystem());
  }
  void TearDown() override {
    engine::reset();
    setLogToStderr(true);
  }
};

}  // namespace sb::input::test
