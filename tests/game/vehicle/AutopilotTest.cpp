// The autopilot on a plain route: where it sees the car, which way it steers, how
// it eases off before a bend, and that it lets go of the axes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/Autopilot.h"

namespace seabed {
namespace {

class AutopilotTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.05f;

  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
    sb::engine::setHeadless(true);
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
    sb::time::setTimeScale(1);
    // 60 m north, then a right-angle bend and 60 m east, a waypoint every 10 m.
    for (int i = 0; i <= 6; ++i) waypoint({0, 0.5f, 10.0f * static_cast<float>(i)});
    for (int i = 1; i <= 6; ++i) waypoint({10.0f * static_cast<float>(i), 0.5f, 60});
    car = sb::Object::create("Car");
    car.setTag(ids::kTagCar);
    pilot = &sb::Object::create("Autopilot").add<Autopilot>();
  }

  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }

  void waypoint(sb::Vec3 p) {
    sb::Object w = sb::Object::create("Waypoint" + std::to_string(count++));
    w.transform().setPosition(p);
  }

  // Puts the car at p heading yaw degrees, runs a frame to let the autopilot look,
  // and a second one so the axes it fed are this frame's input.
  void standAt(sb::Vec3 p, float yaw) {
    car.transform().setPosition(p);
    car.transform().setEulerAngles({0, yaw, 0});
    sb::engine::frame(kDt);
    sb::engine::frame(kDt);
  }

  int count = 0;
  sb::Object car;
  Autopilot* pilot = nullptr;
};

TEST_F(AutopilotTest, FindsTheCarAlongTheRouteAndBesideIt) {
  pilot->engage();
  standAt({-2, 0, 25}, 0);
  EXPECT_EQ(pilot->waypointCount, 13);
  EXPECT_NEAR(pilot->progress, 25, 1e-3);
  EXPECT_NEAR(pilot->offset, -2, 1e-3);  // left of the line
  EXPECT_EQ(pilot->waypoint, 3);
  standAt({35, 0, 63}, 90);  // after the bend, left of the line going east
  EXPECT_NEAR(pilot->progress, 95, 1e-3);
  EXPECT_NEAR(pilot->offset, -3, 1e-3);
}

TEST_F(AutopilotTest, SteersBackTowardsTheLineAndPullsAway) {
  pilot->engage();
  standAt({-2, 0, 10}, 0);
  EXPECT_GT(sb::input::axis("Horizontal"), 0);  // left of the line: steer right
  EXPECT_GT(sb::input::axis("Vertical"), 0);
  standAt({2, 0, 10}, 0);
  EXPECT_LT(sb::input::axis("Horizontal"), 0);
  standAt({0, 0, 10}, 20);  // on the line, pointing right of it
  EXPECT_LT(sb::input::axis("Horizontal"), 0);
  standAt({1, 0, 10}, 160);  // turned round, facing a little left of south
  EXPECT_EQ(sb::input::axis("Horizontal"), -1);
}

TEST_F(AutopilotTest, LetsGoOfTheAxesWhenDisengagedAndPastTheEnd) {
  pilot->engage();
  standAt({0, 0, 10}, 10);
  ASSERT_NE(sb::input::axis("Vertical"), 0);
  pilot->disengage();
  sb::engine::frame(kDt);
  EXPECT_EQ(sb::input::axis("Vertical"), 0);
  EXPECT_EQ(sb::input::axis("Horizontal"), 0);

  pilot->engage();
  standAt({0, 0, 10}, 10);
  standAt({60, 0, 60}, 90);
  standAt({64, 0, 60}, 90);  // beyond the last waypoint
  EXPECT_EQ(sb::input::axis("Vertical"), 0);
  EXPECT_EQ(sb::input::axis("Horizontal"), 0);
}

// A level with a single waypoint has no route: the pilot keeps its hands off the
// axes frame after frame instead of steering along a segment that is not there.
TEST_F(AutopilotTest, ASingleWaypointIsNoRouteToFollow) {
  for (int i = 1; i < count; ++i)
    sb::Object::destroy(sb::Object::find("Waypoint" + std::to_string(i)));
  sb::engine::frame(kDt);
  ASSERT_FALSE(sb::Object::find("Waypoint1"));
  pilot->engage();
  standAt({0, 0, 1}, 0);
  standAt({0, 0, 2}, 0);
  EXPECT_EQ(pilot->waypointCount, 1);
  EXPECT_EQ(pilot->progress, 0);  // nothing tracked
  EXPECT_EQ(sb::input::axis("Vertical"), 0);
  EXPECT_EQ(sb::input::axis("Horizontal"), 0);
}

// A car going fast towards the bend gets no throttle: coasting is the brake it
// has, so it lifts off early enough to take the corner.
TEST_F(AutopilotTest, LiftsOffBeforeASharpBendAtSpeed) {
  auto& body = car.add<sb::Rigidbody>();
  body.useGravity = false;
  pilot->engage();
  body.setVelocity({0, 0, 17});  // 61 km/h
  standAt({0, 0, 20}, 0);
  EXPECT_EQ(sb::input::axis("Vertical"), 0);
  body.setVelocity({0, 0, 5});  // 18 km/h: room to speed up
  standAt({0, 0, 20}, 0);
  EXPECT_GT(sb::input::axis("Vertical"), 0);
}

// Sliding sideways on the straight: the front wheels turn towards where the car
// is going and the throttle comes off, whichever way the tail steps out.
TEST_F(AutopilotTest, CatchesASlideWithTheWheelsAndTheThrottle) {
  auto& body = car.add<sb::Rigidbody>();
  body.useGravity = false;
  pilot->engage();
  body.setVelocity({5, 0, 14});  // travelling 20 degrees right of where it points
  standAt({0, 0, 10}, 0);
  EXPECT_GT(pilot->slip, 15);
  EXPECT_GT(sb::input::axis("Horizontal"), 0.5f);
  EXPECT_EQ(sb::input::axis("Vertical"), 0);
  body.setVelocity({-5, 0, 14});
  standAt({0, 0, 10}, 0);
  EXPECT_LT(sb::input::axis("Horizontal"), -0.5f);
  EXPECT_EQ(sb::input::axis("Vertical"), 0);
}

}  // namespace
}  // namespace seabed
