// Pedals and the left and right buttons feed "Vertical" and "Horizontal", each
// finger and the mouse on its own, beside the keyboard.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "VehicleTestSupport.h"

namespace sb::vehiclepkg::test {
namespace {

using Pedals = VehicleTest;

TEST_F(Pedals, MouseHeldOnAPedalFeedsVerticalUntilLetGo) {
  DrivingControls& dc = build();
  mouseHeldAt(centreOf(dc.gas));
  settle();
  EXPECT_FLOAT_EQ(vertical(), 1);
  EXPECT_FLOAT_EQ(dc.vertical(), 1);
  EXPECT_EQ(readField(dc, "gasHeld"), "true");
  frames(30);  // held, it stays
  EXPECT_FLOAT_EQ(vertical(), 1);

  input::feedMousePosition(centreOf(dc.brake));  // slid over to the brake
  settle();
  EXPECT_FLOAT_EQ(vertical(), -1);
  input::feedMouseButton(0, false);
  settle();
  EXPECT_FLOAT_EQ(vertical(), 0);
  EXPECT_EQ(readField(dc, "brakeHeld"), "false");
}

struct FingersCase {
  const char* name;
  std::vector<const char*> held;  // controls under fingers 1, 2, ...
  float vertical, horizontal;
};
std::ostream& operator<<(std::ostream& os, const FingersCase& c) {
  return os << c.name;
}

class Fingers : public VehicleTest, public ::testing::WithParamInterface<FingersCase> {};

TEST_P(Fingers, EachFingerWorksItsOwnControl) {
  DrivingControls& dc = build();
  auto at = [&](const std::string& n) {
    Object o = n == "gas"     ? dc.gas
               : n == "brake" ? dc.brake
               : n == "left"  ? dc.leftButton
                              : dc.rightButton;
    return centreOf(o);
  };
  int id = 1;
  for (const char* n : GetParam().held) fingerDown(id++, at(n));
  settle();
  EXPECT_FLOAT_EQ(vertical(), GetParam().vertical);
  EXPECT_FLOAT_EQ(horizontal(), GetParam().horizontal);

  id = 1;
  for (const char* n : GetParam().held) fingerUp(id++, at(n));
  settle();
  EXPECT_FLOAT_EQ(vertical(), 0);
  EXPECT_FLOAT_EQ(horizontal(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Fingers,
    ::testing::Values(FingersCase{"gas", {"gas"}, 1, 0}, FingersCase{"brake", {"brake"}, -1, 0},
                      FingersCase{"gas_and_brake", {"gas", "brake"}, 0, 0},
                      FingersCase{"left", {"left"}, 0, -1}, FingersCase{"right", {"right"}, 0, 1},
                      FingersCase{"left_and_right", {"left", "right"}, 0, 0},
                      FingersCase{"gas_while_steering_left", {"gas", "left"}, 1, -1},
                      FingersCase{"brake_while_steering_right", {"right", "brake"}, -1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pedals, FingerBesideTheControlsFeedsNothing) {
  DrivingControls& dc = build();
  fingerDown(1, {800, 700});  // the middle of the upper half
  settle();
  EXPECT_FLOAT_EQ(vertical(), 0);
  EXPECT_FLOAT_EQ(horizontal(), 0);
  EXPECT_EQ(readField(dc, "gasHeld"), "false");
}

TEST_F(Pedals, KeyboardKeepsWorkingBesideThem) {
  DrivingControls& dc = build();
  input::feedKey("up", true);
  input::feedKey("a", true);
  settle();
  EXPECT_FLOAT_EQ(vertical(), 1);
  EXPECT_FLOAT_EQ(horizontal(), -1);
  EXPECT_FLOAT_EQ(dc.vertical(), 0);  // the controls add nothing of their own
  input::feedKey("up", false);
  input::feedKey("a", false);
  settle();

  // And the other way round: the controls drive while the keys are idle.
  fingerDown(1, centreOf(dc.rightButton));
  settle();
  EXPECT_FLOAT_EQ(horizontal(), 1);
  EXPECT_GT(input::axis("Horizontal"), 0);  // the smoothed axis follows too

  // Both at once add up, but never beyond full steering.
  input::feedKey("d", true);
  settle();
  EXPECT_FLOAT_EQ(horizontal(), 1);
  input::feedKey("d", false);
  input::feedKey("a", true);  // against each other they cancel out
  settle();
  EXPECT_FLOAT_EQ(horizontal(), 0);
  input::feedKey("a", false);
}

// A panel of a canvas drawn above the controls (the pause panel) stops the finger.
TEST_F(Pedals, PanelAboveTheControlsStopsThePointer) {
  DrivingControls& dc = build();
  Object pause = Object::create("PauseCanvas");
  pause.add<ui::Canvas>().sortOrder = kControlsSortOrder + 1;
  Object panel = Object::create("Panel", pause);
  panel.add<ui::UiRect>(ui::Anchor::Stretch, Vec2{}, Vec2{});
  panel.add<ui::Image>(Color::black());
  fingerDown(1, centreOf(dc.gas));
  settle();
  EXPECT_FLOAT_EQ(vertical(), 0);

  pause.setActive(false);  // resumed: the finger still there works the gas
  settle();
  EXPECT_FLOAT_EQ(vertical(), 1);
}

TEST_F(Pedals, MissingPartIsLeftOutWithOneLogLine) {
  DrivingControls& dc = build();
  LogCapture log;
  Object::destroy(dc.brake);
  frames(3);
  EXPECT_EQ(log.count("DrivingControls on ControllerCanvas: brake is not set; left out"), 1u);
  fingerDown(1, centreOf(dc.gas));
  settle();
  EXPECT_FLOAT_EQ(vertical(), 1);
}

}  // namespace
}  // namespace sb::vehiclepkg::test
