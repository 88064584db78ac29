// The two steering flags: off at the start of a run, lasting for the whole run, and
// choosing the layout of the on-screen controls.
#include <gtest/gtest.h>

#include <ostream>

#include "VehicleTestSupport.h"

namespace sb::vehiclepkg::test {
namespace {

// Each test runs in a process of its own, so this one sees the flags as a run starts.
TEST(SteeringFlags, BothOffWhenTheRunStarts) {
  EXPECT_FALSE(steerByAccelerometer());
  EXPECT_FALSE(steerByWheel());
  EXPECT_EQ(currentLayout(), ControlLayout::Buttons);
}

struct LayoutCase {
  bool accelerometer, wheel;
  ControlLayout layout;
  const char* name;
};
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) {
  return os << c.name;
}

class LayoutChoice : public VehicleTest, public ::testing::WithParamInterface<LayoutCase> {};

// The flags choose the layout, and the canvas shows that layout's group and no other.
TEST_P(LayoutChoice, FlagsChooseTheShownGroup) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(layoutFor(c.accelerometer, c.wheel), c.layout);
  setSteerByAccelerometer(c.accelerometer);
  setSteerByWheel(c.wheel);
  EXPECT_EQ(currentLayout(), c.layout);

  DrivingControls& dc = build();
  EXPECT_EQ(dc.layout(), c.layout);
  EXPECT_EQ(dc.buttonsGroup.activeInHierarchy(), c.layout == ControlLayout::Buttons);
  EXPECT_EQ(dc.wheelGroup.activeInHierarchy(), c.layout == ControlLayout::Wheel);
  EXPECT_EQ(dc.tiltGroup.activeInHierarchy(), c.layout == ControlLayout::Tilt);
  EXPECT_TRUE(dc.gas.activeInHierarchy());
  EXPECT_TRUE(dc.brake.activeInHierarchy());
  EXPECT_EQ(readField(dc, "layout"), layoutName(c.layout));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, LayoutChoice,
    ::testing::Values(LayoutCase{false, false, ControlLayout::Buttons, "buttons"},
                      LayoutCase{false, true, ControlLayout::Wheel, "wheel"},
                      LayoutCase{true, false, ControlLayout::Tilt, "tilt"},
                      LayoutCase{true, true, ControlLayout::Tilt, "both_tilt_wins"}),
    [](const auto& info) { return std::string(info.param.name); });

using Flags = VehicleTest;

TEST_F(Flags, LastAcrossSceneLoadsUntilTheEngineIsReset) {
  scenes::registerScene("Showroom", [] {});
  scenes::registerScene("Level", [] { buildControlsCanvas(); });
  scenes::setBuildList({"Showroom", "Level"});
  ASSERT_TRUE(scenes::loadNow("Showroom"));
  setSteerByWheel(true);
  ASSERT_TRUE(scenes::load("Level"));
  frames(2);
  ASSERT_EQ(scenes::activeName(), "Level");
  EXPECT_TRUE(steerByWheel());
  auto dc = findFirst<DrivingControls>();
  ASSERT_TRUE(dc);
  EXPECT_EQ(dc->layout(), ControlLayout::Wheel);
  EXPECT_TRUE(dc->wheelGroup.activeInHierarchy());

  engine::reset();  // as a new run finds them
  EXPECT_FALSE(steerByWheel());
  EXPECT_FALSE(steerByAccelerometer());
}

TEST_F(Flags, ChangedDuringPlayTheLayoutFollowsNextFrameAndLetsGo) {
  DrivingControls& dc = build();
  ASSERT_EQ(dc.layout(), ControlLayout::Buttons);
  fingerDown(1, centreOf(dc.rightButton));
  settle();
  ASSERT_FLOAT_EQ(horizontal(), 1);

  setSteerByWheel(true);
  frames(1);
  EXPECT_EQ(dc.layout(), ControlLayout::Wheel);
  EXPECT_FALSE(dc.buttonsGroup.activeInHierarchy());
  EXPECT_TRUE(dc.wheelGroup.activeInHierarchy());
  frames(1);
  // The finger is where the right button was; the wheel is not there.
  EXPECT_FLOAT_EQ(horizontal(), 0);
  EXPECT_EQ(readField(dc, "rightHeld"), "false");

  setSteerByAccelerometer(true);
  frames(1);
  EXPECT_EQ(dc.layout(), ControlLayout::Tilt);
  EXPECT_TRUE(dc.tiltGroup.activeInHierarchy());
  EXPECT_FALSE(dc.wheelGroup.activeInHierarchy());
}

}  // namespace
}  // namespace sb::vehiclepkg::test
