// A fresh engine with input and UI at a 1600 x 960 screen (2 px per dp), the
// steering flags off, and helpers to hold fingers and the mouse on the controls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "engine/vehiclepkg/VehiclePackage.h"

namespace sb::vehiclepkg::test {

// A registered field as the scenario runner reads it.
inline std::string readField(const Component& c, const std::string& name) {
  const FieldInfo* f = c.classInfo().field(name);
  EXPECT_NE(f, nullptr) << name;
  return f ? f->text(c) : std::string();
}

class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    engine::setHeadless(true);
    input::setScreenSize({1600, 960});
    engine::addSubsystem(input::makeInputSubsystem());
    engine::addSubsystem(ui::makeUiSubsystem());
    setLogToStderr(false);
  }
  void TearDown() override {
    engine::reset();
    setLogToStderr(true);
  }

  // Builds the controls canvas and runs its first frame.
  DrivingControls& build() {
    root_ = buildControlsCanvas();
    frames(1);
    return *root_.get<DrivingControls>();
  }
  DrivingControls& controls() { return *root_.get<DrivingControls>(); }
  Object root() const { return root_; }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) engine::frame(1.0f / 60);
  }
  // What was fed reaches the controls in the next frame and the axes they feed in
  // the one after.
  static void settle() { frames(2); }

  static Vec2 centreOf(Object o) {
    auto p = ui::placeOf(o);
    EXPECT_TRUE(p.has_value()) << o.name() << " is not laid out";
    return p ? ui::center(p->rect) : Vec2{};
  }
  static void fingerDown(int id, Vec2 at) { input::feedTouch(id, input::TouchPhase::Began, at); }
  static void fingerMove(int id, Vec2 to) { input::feedTouch(id, input::TouchPhase::Moved, to); }
  static void fingerUp(int id, Vec2 at) { input::feedTouch(id, input::TouchPhase::Ended, at); }
  static void mouseHeldAt(Vec2 at) {
    input::feedMousePosition(at);
    input::feedMouseButton(0, true);
  }

  static float vertical() { return input::axisRaw("Vertical"); }
  static float horizontal() { return input::axisRaw("Horizontal"); }

 private:
  Object root_;
};

}  // namespace sb::vehiclepkg::test
