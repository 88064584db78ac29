// The gameplay cars on a flat ground box, driven through the named axes as a
// player would: they pull away, reach a sensible top speed, turn without rolling
// over, stop on the hand brake and stand still when parked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/vehicle/CarModels.h"
#include "tests/game/vehicle/CarFixture.h"

namespace seabed::testing {
namespace {

// Drives the gameplay cars through fed axes and buttons and reads back position, speed, tilt and
// the brake flag. The flat ground is laid in SetUp, so a test only has to make its car, feed input
// and run; a fed value is relied on to hold until the next feed. EveryCar repeats its tests for
// each car index, while the other tests drive car 0. UphillStop builds on the plain car fixture
// instead, because it lays its own tilted plane.
class Drive : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    ground();
  }

  // Lowest "up" component the body reached while running, 1 = level.
  float runWatchingTilt(float seconds) {
    // A unit vector's y cannot pass 1, so starting there lets the first frame set the minimum if
    // the car leans at all.
    float lowest = 1;
    // Rounded, not cut: the float quotient can land just under a whole number, and truncating
    // would then run one frame short.
    int n = static_cast<int>(std::lround(seconds / kStep));
    for (int k = 0; k < n; ++k) {
      frames(1);
      lowest = std::min(lowest, carObject.transform().up().y);
    }
    return lowest;
  }

  // Heading about Y in degrees, 0 along +Z, positive towards +X.
  float heading() const {
    sb::Vec3 f = carObject.transform().forward();
    // Passing x before z puts zero on +Z: a forward of (1, 0, 0) gives 90. The result jumps
    // between 180 and -180 when the car faces -Z, so callers that add up differences must unwrap
    // them.
    return std::atan2(f.x, f.z) * 57.29578f;
  }
};

class EveryCar : public Drive, public ::testing::WithParamInterface<int> {};

TEST_P(EveryCar, FullThrottleForFiveSecondsDrivesStraightAhead) {
  makeCar(GetParam());
  run(1);  // settle on the springs
  // Taken after the settling second, so the drop onto the springs does not count as travel.
  sb::Vec3 start = position();
  sb::input::feedAxis("Vertical", 1);
  float lowest = runWatchingTilt(5);
  sb::Vec3 moved = position() - start;

  EXPECT_GT(moved.z, 15) << "moved " << moved;
  // The sideways allowance grows with the distance: 20 m ahead permits 1 m of drift.
  EXPECT_LT(std::fabs(moved.x), 0.05f * moved.z) << "moved " << moved;
  EXPECT_GT(forwardSpeed() * 3.6f, 30);
  EXPECT_FALSE(theCar().braked);
  // The y of a unit up vector is the cosine of the lean, so 0.97 allows about 14 degrees.
  EXPECT_GT(lowest, 0.97f);
}

// No input is fed at all, so the brake flag has to come from the car's own handling of a
// standstill.
TEST_P(EveryCar, ParkedCarStandsStill) {
  makeCar(GetParam());
  run(2);
  sb::Vec3 start = position();
  float lowest = runWatchingTilt(3);

  EXPECT_TRUE(theCar().braked);
  EXPECT_LT((position() - start).length(), 0.01f);
  EXPECT_LT(body().velocity().length(), 0.02f);
  EXPECT_LT(body().angularVelocity().length(), 0.02f);
  EXPECT_GT(lowest, 0.995f);
}

INSTANTIATE_TEST_SUITE_P(Cars, EveryCar, ::testing::Range(0, gameplayCarCount()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "car" + std::to_string(info.param);
                         });

TEST_F(Drive, TopSpeedSettlesNearTheDragBalance) {
  makeCar(0);
  sb::input::feedAxis("Vertical", 1);
  run(25);
  float kmh = forwardSpeed() * 3.6f;
  // Two more seconds tell a settled speed from one that is merely in range: a change of 2 km/h or
  // more fails below.
  run(2);
  float later = forwardSpeed() * 3.6f;
  // 1000 - 0.2 v^2 is 0 at 70.7 km/h; rolling losses keep it a little below.
  EXPECT_GT(kmh, 55);
  EXPECT_LT(kmh, 72);
  EXPECT_NEAR(later, kmh, 2) << "still accelerating or slowing";
}

TEST_F(Drive, FullLockAtLowSpeedTurnsAroundWithoutRollingOver) {
  makeCar(0);
  run(1);
  sb::input::feedAxis("Vertical", 0.4f);
  sb::input::feedAxis("Horizontal", 1);
  float turned = 0;
  float lowest = 1;
  for (int k = 0; k < 400; ++k) {  // 8 s
    float h = heading();
    frames(1);
    float d = heading() - h;
    // Unwraps the step across -Z: going from 179 to -179 gives -358, and adding 360 makes it the
    // true 2 degrees. This holds while the car turns less than half a circle in a frame.
    if (d < -180) d += 360;
    if (d > 180) d -= 360;
    turned += d;
    lowest = std::min(lowest, carObject.transform().up().y);
  }
  EXPECT_GT(turned, 300) << "right lock turns towards +X";
  EXPECT_GT(lowest, 0.9f);
}

TEST_F(Drive, GentleTurnAtTopSpeedStaysOnItsWheels) {
  makeCar(0);
  sb::input::feedAxis("Vertical", 1);
  run(12);
  sb::input::feedAxis("Horizontal", 0.5f);
  sb::Vec3 before = carObject.transform().forward();
  float lowest = runWatchingTilt(2);
  // The dot of two unit headings is the cosine of the angle between them, so under 0.8 means more
  // than about 37 degrees. It is read after 2 s, since a car that went on round could face its old
  // way again.
  EXPECT_LT(sb::dot(before, carObject.transform().forward()), 0.8f) << "hardly turned";
  // Keeps the lean of the first 2 s in the minimum, so all 6 s of the turn are judged.
  lowest = std::min(lowest, runWatchingTilt(4));
  EXPECT_GT(lowest, 0.85f);
  EXPECT_GT(forwardSpeed() * 3.6f, 30);
}

TEST_F(Drive, HandBrakeStopsTheCarInAStraightLine) {
  makeCar(0);
  sb::input::feedAxis("Vertical", 1);
  run(6);
  float kmh = forwardSpeed() * 3.6f;
  // An assertion that ends the test, as stopping from a crawl would prove nothing about the brake.
  ASSERT_GT(kmh, 35);
  sb::Vec3 from = position();
  sb::input::feedAxis("Vertical", 0);
  sb::input::feedButton("Jump", true);
  float lowest = runWatchingTilt(8);
  sb::Vec3 slid = position() - from;

  EXPECT_TRUE(theCar().braked);
  EXPECT_LT(speedKmh(), 1);
  EXPECT_LT(slid.length(), 40);
  EXPECT_LT(std::fabs(slid.x), 3);
  EXPECT_GT(lowest, 0.95f);
}

TEST_F(Drive, LettingGoCoastsDownUnderTheDrag) {
  makeCar(0);
  sb::input::feedAxis("Vertical", 1);
  run(6);
  sb::input::feedAxis("Vertical", 0);
  float last = speedKmh();
  for (int second = 0; second < 5; ++second) {
    run(1);
    EXPECT_LT(speedKmh(), last) << "after " << second + 1 << " s";
    last = speedKmh();
  }
  // The flag is still clear after five seconds, so the car is rolling freely and not held.
  EXPECT_FALSE(theCar().braked);
}

TEST_F(Drive, CarStoppedOnTheHandBrakeStaysHeldWhenItIsLetGo) {
  makeCar(0);
  sb::input::feedAxis("Vertical", 1);
  run(3);
  sb::input::feedAxis("Vertical", 0);
  sb::input::feedButton("Jump", true);
  run(5);
  // Neither throttle nor button is on from here, so whatever holds the car is its own doing.
  sb::input::feedButton("Jump", false);
  sb::Vec3 at = position();
  run(2);
  EXPECT_TRUE(theCar().braked);
  EXPECT_LT((position() - at).length(), 0.02f);
}

TEST_F(Drive, ReverseIsHeldToAboutTwentyKmh) {
  makeCar(0);
  run(1);
  sb::input::feedAxis("Vertical", -1);
  run(10);
  // Forward speed is negative in reverse; the sign is turned so the limits read as plain km/h.
  float kmh = -forwardSpeed() * 3.6f;
  EXPECT_GT(kmh, 12);
  EXPECT_LT(kmh, 25);
}

TEST_F(Drive, ReleasedWhileReversingTheCarSlowsDownInsteadOfRunningAway) {
  makeCar(0);
  run(1);
  sb::input::feedAxis("Vertical", -1);
  run(8);
  sb::input::feedAxis("Vertical", 0);
  float last = -forwardSpeed();
  // The speeds compared are in m/s, and only this check converts: 12 km/h is about 3.3 m/s.
  ASSERT_GT(last * 3.6f, 12);
  for (int second = 0; second < 4; ++second) {
    run(1);
    EXPECT_LT(-forwardSpeed(), last) << "after " << second + 1 << " s";
    last = -forwardSpeed();
  }
}

class UphillStop : public CarTest, public ::testing::WithParamInterface<float> {};

TEST_P(UphillStop, LettingGoOnTheClimbTheCarStopsAndTheBrakeHoldsIt) {
  // A plane rising towards +Z by the parameter's degrees, the car on it.
  const sb::Quat slope = sb::Quat::angleAxis(-GetParam(), sb::Vec3::right());
  sb::Object g = sb::Object::create("Slope");
  // The box is 1 m thick, so its centre goes half a metre down along the slope's own normal. That
  // puts the top face through the origin at any angle.
  g.transform().setPositionAndRotation(slope * sb::Vec3{0, -0.5f, 0}, slope);
  g.add<sb::BoxCollider>().size = {400, 1, 400};
  makeCar(0);
  // Tilts the car to match the plane, so that it starts square to the surface and not nose first
  // into it.
  carObject.transform().setRotation(slope);
  sb::input::feedAxis("Vertical", 1);
  run(3);
  sb::input::feedAxis("Vertical", 0);
  // Leaves time for the car to lose its climbing speed, stop and be caught by the brake before the
  // position is noted.
  run(8);
  sb::Vec3 at = position();
  run(2);
  EXPECT_TRUE(theCar().braked);
  EXPECT_LT((position() - at).length(), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Slopes, UphillStop, ::testing::Values(6.0f, 10.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           // The cast gives 6_degrees; the float's own text, 6.000000, has a dot
                           // that gtest does not accept in a name. Two slopes with the same whole
                           // part would clash.
                           return std::to_string(static_cast<int>(info.param)) + "_degrees";
                         });

}  // namespace
}  // namespace seabed::testing
