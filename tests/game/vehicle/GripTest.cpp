// The gameplay cars' grip at full throttle, as a keyboard player drives them: a
// tap of the steering key on a bend must not swing the tail round, all six pull
// away alike whatever their wheel size, and a parked car holds on a slope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>

#include "game/vehicle/CarModels.h"
#include "tests/game/vehicle/CarFixture.h"

namespace seabed::testing {
namespace {

constexpr float kDeg = 57.29578f;

// "car1_JEEP", "car4_Mountain_Climber".
std::string carName(int index) {
  std::string name = "car" + std::to_string(index) + "_" + gameplayCar(index).name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// A bend taken at full throttle: reach the speed straight, then hold the
// "Horizontal" value (0.3 is what a tenth of a second on the key gives).
struct Bend {
  const char* name;
  float fromKmh;
  float steer;
  float maxSlipDeg;  // body slip angle allowed over the bend
  float minTurnDeg;  // the car must really take the bend, not plough on
};

void PrintTo(const Bend& bend, std::ostream* os) {
  *os << bend.name;
}

const Bend kBends[] = {
    {"GentleAt50", 50, 0.1f, 3, 25},
    {"KeyTapAt50", 50, 0.3f, 5, 75},
    {"HalfLockAt25", 25, 0.5f, 8, 110},
};

class Grip : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    ground();
  }

  // Angle between the body's heading and its velocity, degrees.
  float bodySlipDeg() const {
    sb::Vec3 v = body().velocity();
    float along = sb::dot(v, carObject.transform().forward());
    float across = sb::dot(v, carObject.transform().right());
    return std::atan2(std::fabs(across), std::fabs(along)) * kDeg;
  }

  // Full throttle from standstill until `kmh`; the seconds it took (capped at 20).
  float accelerateTo(float kmh) {
    sb::input::feedAxis("Vertical", 1);
    float t = 0;
    while (speedKmh() < kmh && t < 20) {
      frames(1);
      t += kStep;
    }
    return t;
  }
};

class EveryCarOnABend : public Grip, public ::testing::WithParamInterface<std::tuple<int, Bend>> {};

TEST_P(EveryCarOnABend, FullThrottleKeepsTheTailInLine) {
  const auto& [index, bend] = GetParam();
  makeCar(index);
  run(1);
  accelerateTo(bend.fromKmh);
  sb::input::feedAxis("Horizontal", bend.steer);
  float worstSlip = 0, turned = 0, lowest = 1;
  for (int k = 0; k < 200; ++k) {  // 4 s
    sb::Vec3 before = carObject.transform().forward();
    frames(1);
    sb::Vec3 after = carObject.transform().forward();
    turned += std::atan2(sb::cross(before, after).y, sb::dot(before, after)) * kDeg;
    worstSlip = std::max(worstSlip, bodySlipDeg());
    lowest = std::min(lowest, carObject.transform().up().y);
  }
  EXPECT_LT(worstSlip, bend.maxSlipDeg) << "the tail swung out";
  EXPECT_GT(turned, bend.minTurnDeg) << "right steer turns towards +X";
  EXPECT_GT(lowest, 0.9f);
  EXPECT_GT(speedKmh(), bend.fromKmh * 0.6f) << "spun or ploughed to a crawl";
}

INSTANTIATE_TEST_SUITE_P(Cars, EveryCarOnABend,
                         ::testing::Combine(::testing::Range(0, gameplayCarCount()),
                                            ::testing::ValuesIn(kBends)),
                         [](const auto& info) {
                           return carName(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param).name;
                         });

class PullingAway : public Grip, public ::testing::WithParamInterface<int> {};

TEST_P(PullingAway, EveryCarKeepsTheDozersPace) {
  makeCar(GetParam());
  run(1);
  float seconds = accelerateTo(50);
  // The DOZER's pace, which the city levels' times are set against.
  EXPECT_GT(seconds, 4.5f);
  EXPECT_LT(seconds, 5.8f);
}

INSTANTIATE_TEST_SUITE_P(Cars, PullingAway, ::testing::Range(0, gameplayCarCount()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return carName(info.param);
                         });

class ParkedOnASlope : public CarTest, public ::testing::WithParamInterface<int> {};

TEST_P(ParkedOnASlope, TheBrakeHoldsItStill) {
  // A plane rising towards +Z by 10 degrees, the car standing on it.
  const sb::Quat slope = sb::Quat::angleAxis(-10, sb::Vec3::right());
  sb::Object g = sb::Object::create("Slope");
  g.transform().setPositionAndRotation(slope * sb::Vec3{0, -0.5f, 0}, slope);
  g.add<sb::BoxCollider>().size = {400, 1, 400};
  makeCar(GetParam());
  carObject.transform().setRotation(slope);
  run(3);
  sb::Vec3 at = position();
  run(2);
  EXPECT_TRUE(theCar().braked);
  EXPECT_LT((position() - at).length(), 0.02f);
  EXPECT_LT(body().angularVelocity().length(), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cars, ParkedOnASlope, ::testing::Range(0, gameplayCarCount()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return carName(info.param);
                         });

}  // namespace
}  // namespace seabed::testing
