// The yard's roadster on a flat ground under real physics: braking against the
// motion, the anti-lock rule on still and turning wheels, held keys, and the
// wheel models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/scenes/YardVehicles.h"
#include "game/vehicle/CarController.h"
#include "tests/support/EngineFixture.h"

namespace seabed {
namespace {

class YardVehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::testing::freshEngine();
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
    sb::Object g = sb::Object::create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.add<sb::BoxCollider>().size = {2000, 1, 2000};
    car = yard::buildVehicle(yard::VehicleKind::Roadster, {0, 0, 0});
    steps(50);  // settle on the springs
  }
  void TearDown() override { sb::testing::endEngine(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) sb::engine::frame(0.02f);
  }
  CarController& ctl() { return *car.get<CarController>(); }
  void rollAt(float v) { car.get<sb::Rigidbody>()->setVelocity({0, 0, v}); }
  // Drives off until the gearbox is not in the middle of a shift and no wheel
  // spins, so the engine's torque reaches the wheels.
  void driveOff(float throttle) {
    sb::input::feedAxis("Vertical", throttle);
    for (int i = 0; i < 400; ++i) {
      steps(1);
      if (ctl().speed > 3 && !ctl().transmission.isShifting && !ctl().wheelSlip) return;
    }
    FAIL() << "the vehicle never drove off";
  }
  sb::Object car;
};

TEST_F(YardVehicleTest, FullReverseWhileRollingForwardBrakesEveryWheel) {
  rollAt(5);
  steps(10);  // the wheels roll with the car
  ctl().abs = false;
  sb::input::feedAxis("Vertical", -1);
  steps(2);
  EXPECT_TRUE(ctl().brake);
  EXPECT_EQ(ctl().brakeTorque, 30000);
  for (const AxleInfo& a : ctl().axleInfos) {
    EXPECT_EQ(a.leftWheel.brakeTorque, 7500);
    EXPECT_EQ(a.rightWheel.collider->brakeTorque, 7500);
  }
}

TEST_F(YardVehicleTest, NoOpposingBrakeAtWalkingPace) {
  rollAt(0.15f);
  steps(1);
  sb::input::feedAxis("Vertical", -1);
  steps(1);
  EXPECT_FALSE(ctl().brake);
}

TEST_F(YardVehicleTest, AntiLockReleasesWheelsThatDoNotTurn) {
  ctl().awd = false;
  sb::input::feedKey("space", true);
  rollAt(10);  // the wheels are still: far under 20 and 50 rpm
  steps(1);
  EXPECT_TRUE(ctl().brake);
  EXPECT_EQ(ctl().axleInfos[0].leftWheel.brakeTorque, 0);
  EXPECT_EQ(ctl().axleInfos[0].rightWheel.brakeTorque, 0);
  ctl().abs = false;
  rollAt(10);
  steps(1);
  EXPECT_EQ(ctl().axleInfos[0].leftWheel.brakeTorque, 7500);
}

// Braking at 10 m/s on wheels still turning at a given speed (a car that has
// just locked up, or is skidding): the left wheel lets go under 2 x 10 = 20 rpm,
// the right one under 5 x 10 = 50 rpm.
struct AntiLockCase {
  float rollSpeed;        // m/s the wheels roll at before the brake
  float lowRpm, highRpm;  // the band their speed then lies in
  float left, right;      // brake torque per wheel, N m
};
class YardAntiLockTest : public YardVehicleTest,
                         public ::testing::WithParamInterface<AntiLockCase> {};

TEST_P(YardAntiLockTest, ReleasesEachWheelUnderItsOwnSpeed) {
  const AntiLockCase c = GetParam();
  ctl().awd = false;
  rollAt(c.rollSpeed);
  steps(20);  // the wheels take the ground's speed
  for (const AxleInfo& a : ctl().axleInfos) {
    const float l = std::fabs(a.leftWheel.collider->rpm());
    const float r = std::fabs(a.rightWheel.collider->rpm());
    ASSERT_GT(std::min(l, r), c.lowRpm);
    ASSERT_LT(std::max(l, r), c.highRpm);
  }
  sb::input::feedKey("space", true);
  rollAt(10);  // the body skids on at 10 m/s; the step reads the wheels as they were
  steps(1);
  ASSERT_TRUE(ctl().brake);
  ASSERT_NEAR(ctl().speed, 10, 1e-3);
  for (const AxleInfo& a : ctl().axleInfos) {
    EXPECT_EQ(a.leftWheel.brakeTorque, c.left);
    EXPECT_EQ(a.rightWheel.brakeTorque, c.right);
    EXPECT_EQ(a.leftWheel.collider->brakeTorque, c.left);
    EXPECT_EQ(a.rightWheel.collider->brakeTorque, c.right);
  }
}

// 0.34 m wheels: 1 m/s is about 28 rpm. Under 20 rpm both wheels let go; between
// 20 and 50 only the right one; above 50 both hold.
INSTANTIATE_TEST_SUITE_P(Bands, YardAntiLockTest,
                         ::testing::Values(AntiLockCase{0.45f, 5, 20, 0, 0},
                                           AntiLockCase{1.2f, 20, 50, 7500, 0},
                                           AntiLockCase{4, 50, 400, 7500, 7500}));

TEST_F(YardVehicleTest, HoldingQAndEFlipsAtEveryPhysicsStep) {
  sb::input::feedKey("q", true);
  sb::input::feedKey("e", true);
  bool awd = ctl().awd, abs = ctl().abs;
  for (int i = 0; i < 3; ++i) {
    steps(1);  // one physics step per frame
    awd = !awd;
    abs = !abs;
    EXPECT_EQ(ctl().awd, awd) << i;
    EXPECT_EQ(ctl().abs, abs) << i;
  }
  sb::input::feedKey("q", false);
  sb::input::feedKey("e", false);
  steps(3);
  EXPECT_EQ(ctl().awd, awd);
  EXPECT_EQ(ctl().abs, abs);
}

TEST_F(YardVehicleTest, WheelModelsSitOnTheirColliders) {
  rollAt(3);
  steps(5);
  for (const AxleInfo& a : ctl().axleInfos) {
    sb::Vec3 p;
    sb::Quat q;
    a.leftWheel.collider->getWorldPose(p, q);
    EXPECT_LT((a.leftWheel.visual.transform().position() - p).length(), 1e-3f);
  }
  EXPECT_EQ(ctl().motorAxleCount, 1);
  EXPECT_EQ(ctl().axleInfos[0].leftWheel.collider->substepCount(), 20);
}

// ---- Drive torque ----

TEST_F(YardVehicleTest, WheelsInTheAirGetNoDriveTorque) {
  driveOff(0.4f);
  auto body = car.get<sb::Rigidbody>();
  body->movePosition(car.transform().position() + sb::Vec3{0, 3, 0});
  // Off the throttle while the wheels find no ground (free wheels would spin up
  // and slip, which cuts their torque too), then on it again.
  sb::input::feedAxis("Vertical", 0);
  steps(1);
  sb::input::feedAxis("Vertical", 0.4f);
  steps(1);
  const AxleInfo& rear = ctl().axleInfos[1];
  ASSERT_TRUE(rear.motor);
  ASSERT_NE(rear.torque, 0) << "the axle still gets the engine's torque";
  for (const WheelInfo* w : {&rear.leftWheel, &rear.rightWheel}) {
    ASSERT_FALSE(w->collider->isGrounded());
    ASSERT_FALSE(w->slip);
    EXPECT_EQ(w->torque, 0);
    EXPECT_EQ(w->collider->motorTorque, 0);
  }
}

TEST_F(YardVehicleTest, ASpinningWheelLosesItsDriveTorque) {
  sb::input::feedAxis("Vertical", 1);
  int spun = 0;
  for (int i = 0; i < 200 && spun < 3; ++i) {
    rollAt(0);  // held where it stands: the driven wheels spin up
    steps(1);
    for (const WheelInfo* w : {&ctl().axleInfos[1].leftWheel, &ctl().axleInfos[1].rightWheel}) {
      if (!w->slip) continue;
      ++spun;
      EXPECT_EQ(w->torque, 0) << "step " << i;
      EXPECT_EQ(w->collider->motorTorque, 0) << "step " << i;
    }
  }
  ASSERT_GT(spun, 0) << "no wheel ever spun";
  EXPECT_TRUE(ctl().wheelSlip);
}

// With the split on, the slower wheel of an axle gets the larger share: in a
// bend the inner wheel, which turns more slowly than the outer one.
TEST_F(YardVehicleTest, TheSplitFeedsTheSlowerWheelOfTheAxle) {
  driveOff(0.6f);
  sb::input::feedAxis("Horizontal", -1);
  int compared = 0;
  for (int i = 0; i < 100; ++i) {
    // The wheel speeds the controller splits by: those the last step left.
    const AxleInfo& rear = ctl().axleInfos[1];
    const float l = std::fabs(rear.leftWheel.collider->rpm());
    const float r = std::fabs(rear.rightWheel.collider->rpm());
    steps(1);
    if (ctl().transmission.isShifting || rear.leftWheel.slip || rear.rightWheel.slip ||
        std::min(l, r) < 1 || std::fabs(l - r) < 0.02f * std::max(l, r) || rear.torque == 0)
      continue;
    ++compared;
    EXPECT_EQ(l<r, rear.leftWheel.torque> rear.rightWheel.torque)
        << "left " << l << " rpm gets " << rear.leftWheel.torque << ", right " << r << " rpm gets "
        << rear.rightWheel.torque;
  }
  EXPECT_GT(compared, 10);
}

// With the split off, each driven axle gets its even part of the torque and each
// of its wheels half of that: the tow truck drives its two rear axles.
TEST(YardTowTruckTest, WithTheSplitOffTheDrivenAxlesShareTheTorqueEvenly) {
  sb::testing::freshEngine();
  sb::engine::addSubsystem(sb::input::makeInputSubsystem());
  sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
  sb::Object g = sb::Object::create("Ground");
  g.transform().setPosition({0, -0.5f, 0});
  g.add<sb::BoxCollider>().size = {2000, 1, 2000};
  sb::Object truck = yard::buildVehicle(yard::VehicleKind::TowTruck, {0, 0, 0});
  CarController& c = *truck.get<CarController>();
  c.awd = false;
  sb::input::feedAxis("Vertical", 1);
  int checked = 0;
  for (int i = 0; i < 150; ++i) {
    sb::engine::frame(0.02f);
    if (c.maxAvailableTorque == 0) continue;
    ++checked;
    ASSERT_EQ(c.motorAxleCount, 2);
    float sum = 0;
    for (const AxleInfo& a : c.axleInfos) {
      if (!a.motor) {
        EXPECT_EQ(a.leftWheel.collider->motorTorque, 0);
        continue;
      }
      sum += a.torque;
      EXPECT_FLOAT_EQ(a.torque, c.maxAvailableTorque / 2);
      if (!a.leftWheel.slip) {
        EXPECT_FLOAT_EQ(a.leftWheel.torque, a.torque / 2);
      }
    }
    EXPECT_NEAR(sum, c.maxAvailableTorque, 1e-3f * std::fabs(c.maxAvailableTorque));
  }
  EXPECT_GT(checked, 20);
  sb::testing::endEngine();
}

}  // namespace
}  // namespace seabed
