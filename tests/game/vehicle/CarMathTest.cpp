// The driving model's sums with the car's default tuning (maxTorque 1000,
// Cdrag 0.2, lock 32 degrees at standstill down to 1 degree at 45 m/s).
#include "game/vehicle/CarMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace seabed::carmath {
namespace {

constexpr float kMaxTorque = 1000;
constexpr float kCdrag = 0.2f;

// speedKmh is a magnitude without a sign, and the direction of motion is carried by travel alone.
// expected is signed along the car's forward axis.
struct TorqueCase {
  const char* name;
  float vertical;
  float speedKmh;
  float travel;  // +1 rolling forwards (or standing), -1 backwards
  float expected;
};

class DriveTorque : public ::testing::TestWithParam<TorqueCase> {};

TEST_P(DriveTorque, FollowsInputReverseCutAndDrag) {
  const TorqueCase& c = GetParam();
  // Drag grows with the square of the speed in km/h: 0.2 * 50 * 50 = 500. It is passed on as a
  // positive size, and driveTorque() gives it the sign that opposes travel.
  float drag = dragTorque(kCdrag, c.speedKmh);
  EXPECT_NEAR(driveTorque(kMaxTorque, c.vertical, c.speedKmh, drag, c.travel), c.expected, 0.05f);
}

// Each result is maxTorque * vertical minus travel * drag. At 20 km/h forwards, full reverse gives
// -1000 - 80 = -1080. At 20.5 the reverse input is cut and only the drag of 84.05 remains. The cut
// goes by speed in either direction, so reversing at 30 leaves just +180, which slows the car.
INSTANTIATE_TEST_SUITE_P(
    Defaults, DriveTorque,
    ::testing::Values(TorqueCase{"full_throttle_standing", 1, 0, 1, 1000},
                      TorqueCase{"half_throttle_standing", 0.5f, 0, 1, 500},
                      TorqueCase{"full_throttle_50kmh", 1, 50, 1, 500},
                      // The net torque falls to nothing at sqrt(5000) km/h: the top speed.
                      TorqueCase{"full_throttle_at_drag_balance", 1, std::sqrt(5000.0f), 1, 0},
                      TorqueCase{"full_throttle_100kmh", 1, 100, 1, -1000},
                      TorqueCase{"no_input_coasting_50kmh", 0, 50, 1, -500},
                      TorqueCase{"reverse_standing", -1, 0, 1, -1000},
                      // Braking from forward motion: reverse works up to 20 km/h, at 20 too.
                      TorqueCase{"reverse_while_rolling_forward_at_20", -1, 20, 1, -1080},
                      TorqueCase{"reverse_cut_above_20_forward", -1, 20.5f, 1, -84.05f},
                      TorqueCase{"reverse_cut_at_60_forward", -1, 60, 1, -720},
                      // Rolling backwards the drag works against the motion, i.e. forwards.
                      TorqueCase{"reversing_at_10", -1, 10, -1, -980},
                      TorqueCase{"reverse_cut_when_reversing_at_30", -1, 30, -1, 180},
                      TorqueCase{"coasting_backwards_at_15", 0, 15, -1, 45}),
    [](const ::testing::TestParamInfo<TorqueCase>& info) { return std::string(info.param.name); });

TEST(DriveTorque, CoastingCarAlwaysSlowsWhicheverWayItRolls) {
  // With no input the drag alone acts and must never push the car along.
  for (float kmh : {5.0f, 30.0f, 80.0f, 150.0f}) {
    // One drag value serves both directions. At 30 km/h it is 180, so the result is -180 rolling
    // forwards and +180 rolling backwards; a sign that ignored travel would speed up a car rolling
    // backwards.
    float drag = dragTorque(kCdrag, kmh);
    EXPECT_LT(driveTorque(kMaxTorque, 0, kmh, drag, 1), 0) << kmh << " km/h forwards";
    EXPECT_GT(driveTorque(kMaxTorque, 0, kmh, drag, -1), 0) << kmh << " km/h backwards";
  }
}

struct LockCase {
  const char* name;
  float speedKmh;
  float expected;
};

class SteerLock : public ::testing::TestWithParam<LockCase> {};

// The lock speed is in m/s but the current speed comes in km/h. 81 km/h is 22.5 m/s, half of 45,
// so the lock is 32 - 0.5 * 31 = 16.5 degrees.
TEST_P(SteerLock, FallsLinearlyWithSpeedInMetresPerSecond) {
  EXPECT_NEAR(steerLock(32, 1, 45, GetParam().speedKmh), GetParam().expected, 1e-3f);
}

// 162 km/h is exactly 45 m/s. Beyond that the lock must stay at 1 degree: carried on in a straight
// line, 250 km/h would give about -16 and reverse the steering.
INSTANTIATE_TEST_SUITE_P(
    Defaults, SteerLock,
    ::testing::Values(LockCase{"standstill", 0, 32}, LockCase{"at_81_kmh", 81, 16.5f},
                      LockCase{"at_162_kmh", 162, 1}, LockCase{"above_162_kmh", 250, 1}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// A lock speed of zero cannot be divided by, so zero and negative values both give the high-speed
// lock, even for a car standing still.
TEST(SteerLock, NoLockSpeedMeansTheHighSpeedLock) {
  EXPECT_FLOAT_EQ(steerLock(32, 1, 0, 0), 1);
  EXPECT_FLOAT_EQ(steerLock(32, 1, -3, 50), 1);
}

struct BrakeCase {
  const char* name;
  bool jump;
  float vertical;
  float speedKmh;
  bool applied;
};

class HandBrake : public ::testing::TestWithParam<BrakeCase> {};

// Jump applies the brake whatever the throttle or speed. Without it, the input must be exactly
// zero and the speed below 1 km/h, so 0.99 holds and 1 does not.
TEST_P(HandBrake, HoldsOnJumpOrAtRestWithoutInput) {
  const BrakeCase& c = GetParam();
  EXPECT_EQ(handBrakeApplied(c.jump, c.vertical, c.speedKmh), c.applied);
}

// An input of 0.01 already releases the brake at rest, and so does reverse at -0.5; otherwise the
// car could not pull away in either direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandBrake,
    ::testing::Values(BrakeCase{"at_rest_no_input", false, 0, 0, true},
                      BrakeCase{"creeping_below_1_kmh", false, 0, 0.99f, true},
                      BrakeCase{"rolling_at_1_kmh", false, 0, 1, false},
                      BrakeCase{"tiny_throttle_at_rest", false, 0.01f, 0, false},
                      BrakeCase{"reverse_at_rest", false, -0.5f, 0, false},
                      BrakeCase{"jump_at_speed_full_throttle", true, 1, 80, true},
                      BrakeCase{"jump_at_rest", true, 0, 0, true}),
    [](const ::testing::TestParamInfo<BrakeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace seabed::carmath
