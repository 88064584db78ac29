// The steering wheel dragged round, device tilt (none on a desktop), and
// showing and hiding the controls canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "VehicleTestSupport.h"
#include "engine/vehiclepkg/SteeringWheel.h"

namespace sb::vehiclepkg::test {
namespace {

class Wheel : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    setSteerByWheel(true);
    DrivingControls& dc = build();
    auto placed = ui::placeOf(dc.wheel);
    ASSERT_TRUE(placed);
    centre_ = ui::center(placed->rect);
    radius_ = placed->rect.w / 2;
  }
  // The point at 0.8 of the radius in the direction deg, clockwise from up.
  Vec2 rim(float deg) const {
    float a = deg * kDeg2Rad;
    return {centre_.x + 0.8f * radius_ * std::sin(a), centre_.y + 0.8f * radius_ * std::cos(a)};
  }
  // A finger put on the wheel at `from` and moved round in steps of `step` degrees.
  void drag(float from, float to, float step, int id = 1) {
    fingerDown(id, rim(from));
    frames(1);
    float dir = to > from ? 1.0f : -1.0f;
    for (float d = from; dir * (to - d) > 1e-3f;) {
      d = dir > 0 ? std::min(d + step, to) : std::max(d - step, to);
      fingerMove(id, rim(d));
      frames(1);
    }
  }

  Vec2 centre_;
  float radius_ = 0;
};

TEST_F(Wheel, DraggedClockwiseSteersRightInProportion) {
  DrivingControls& dc = controls();
  drag(0, 90, 30);
  EXPECT_NEAR(dc.wheelAngle(), 90, 1e-3f);
  EXPECT_NEAR(dc.horizontal(), 90.0f / dc.maxWheelAngle, 1e-5f);
  frames(1);
  EXPECT_NEAR(horizontal(), 0.2f, 1e-5f);
  EXPECT_EQ(readField(dc, "wheelHeld"), "true");
  EXPECT_NEAR(dc.wheel.get<SteeringWheel>()->angle, 90, 1e-3f);  // the picture turns too
}

TEST_F(Wheel, CounterClockwiseSteersLeftAndStopsAtTheLimit) {
  DrivingControls& dc = controls();
  drag(0, -180, 45);
  EXPECT_NEAR(dc.wheelAngle(), -180, 1e-3f);
  // On round, past one and a half turns: held at the limit.
  drag(-180, -900, 45);
  EXPECT_NEAR(dc.wheelAngle(), -dc.maxWheelAngle, 1e-3f);
  frames(1);
  EXPECT_FLOAT_EQ(horizontal(), -1);
}

TEST_F(Wheel, LetGoItTurnsBackToTheMiddle) {
  DrivingControls& dc = controls();
  drag(0, 90, 30);
  fingerUp(1, rim(90));
  frames(1);  // a finger lifted this frame holds nothing: it turns back at once
  EXPECT_NEAR(dc.wheelAngle(), 90 - dc.wheelReturnSpeed / 60, 1e-3f);
  frames(10);
  EXPECT_NEAR(dc.wheelAngle(), 0, 1e-3f);
  frames(1);
  EXPECT_FLOAT_EQ(horizontal(), 0);
}

TEST_F(Wheel, FingerOffTheWheelDoesNotTakeHoldButWorksTheGas) {
  DrivingControls& dc = controls();
  fingerDown(2, centreOf(dc.gas));
  fingerDown(1, {centre_.x + radius_ * 1.5f, centre_.y + radius_ * 1.5f});
  frames(1);
  fingerMove(1, {centre_.x + radius_ * 2, centre_.y});
  settle();
  EXPECT_NEAR(dc.wheelAngle(), 0, 1e-6f);
  EXPECT_EQ(readField(dc, "wheelHeld"), "false");
  EXPECT_FLOAT_EQ(vertical(), 1);

  // A second finger steers while the first holds the gas.
  drag(0, 45, 45, 3);
  frames(1);
  EXPECT_NEAR(horizontal(), 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(vertical(), 1);
}

class Tilt : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    setSteerByAccelerometer(true);
    build();
  }
};

struct TiltCase {
  const char* name;
  float accelX;  // sideways tilt in g
  float steer;
};
void PrintTo(const TiltCase& c, std::ostream* os) {
  *os << c.name;
}

class TiltSteer : public Tilt, public ::testing::WithParamInterface<TiltCase> {};

// Sensitivity 2.5 per g beyond a dead zone of 0.05 g, limited to full steering.
TEST_P(TiltSteer, SidewaysTiltSteersBeyondTheDeadZone) {
  input::feedAcceleration({GetParam().accelX, 0, -0.95f});
  settle();
  EXPECT_NEAR(horizontal(), GetParam().steer, 1e-5f);
  EXPECT_NEAR(controls().horizontal(), GetParam().steer, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Tilt, TiltSteer,
                         ::testing::Values(TiltCase{"level", 0, 0},
                                           TiltCase{"inside_the_dead_zone", 0.04f, 0},
                                           TiltCase{"right", 0.3f, 0.625f},
                                           TiltCase{"left", -0.3f, -0.625f},
                                           TiltCase{"steep_right_is_full", 0.9f, 1},
                                           TiltCase{"on_its_side_left_is_full", -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tilt, MarkerOnTheTrackShowsTheSteering) {
  DrivingControls& dc = controls();
  // A 260 dp track and a 20 dp marker: 120 dp of travel either way.
  input::feedAcceleration({0.25f, 0, -0.95f});  // steering 0.5
  settle();
  EXPECT_NEAR(dc.tiltMarker.get<ui::UiRect>()->offset.x, 0.5f * 120, 1e-3f);
  input::feedAcceleration({-0.9f, 0, -0.95f});  // full left
  settle();
  EXPECT_NEAR(dc.tiltMarker.get<ui::UiRect>()->offset.x, -120, 1e-3f);
}

// A desktop has no motion sensor: the mouse does not steer (the car would drift
// towards the last click with no key held); the keys do.
TEST_F(Tilt, WithoutASensorTheKeysSteer) {
  controls();
  settle();
  ASSERT_FALSE(input::hasAccelerometer());
  input::feedMousePosition({1200, 600});  // three quarters across a 1600 px screen
  settle();
  EXPECT_FLOAT_EQ(horizontal(), 0);
  EXPECT_FLOAT_EQ(input::axis("Horizontal"), 0);
  input::feedKey("right", true);
  settle();
  EXPECT_GT(input::axis("Horizontal"), 0);  // the key's own ramp
  input::feedKey("right", false);
  // A device that reports its tilt steers by it.
  input::feedAcceleration({0.3f, 0, -0.95f});
  settle();
  EXPECT_TRUE(input::hasAccelerometer());
  EXPECT_GT(horizontal(), 0.5f);
}

using ShowHide = VehicleTest;

TEST_F(ShowHide, HiddenCanvasLetsGoOfEverythingAndShownAgainWorks) {
  DrivingControls& dc = build();
  fingerDown(1, centreOf(dc.gas));
  fingerDown(2, centreOf(dc.leftButton));
  settle();
  ASSERT_FLOAT_EQ(vertical(), 1);
  ASSERT_FLOAT_EQ(horizontal(), -1);

  root().setActive(false);  // the level controller hides it (paused, finished)
  frames(1);
  EXPECT_FLOAT_EQ(vertical(), 0);
  EXPECT_FLOAT_EQ(horizontal(), 0);
  frames(20);
  EXPECT_FLOAT_EQ(vertical(), 0);
  EXPECT_EQ(readField(dc, "gasHeld"), "false");

  root().setActive(true);  // the fingers never left
  settle();
  EXPECT_FLOAT_EQ(vertical(), 1);
  EXPECT_FLOAT_EQ(horizontal(), -1);
}

TEST_F(ShowHide, DestroyedCanvasLeavesNoPedalPressed) {
  DrivingControls& dc = build();
  fingerDown(1, centreOf(dc.gas));
  settle();
  ASSERT_FLOAT_EQ(vertical(), 1);
  Object::destroy(root());
  settle();
  EXPECT_FLOAT_EQ(vertical(), 0);
}

}  // namespace
}  // namespace sb::vehiclepkg::test
