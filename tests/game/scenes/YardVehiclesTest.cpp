// The yard's roadster on a flat ground under real physics: braking against the
// motion, the anti-lock rule on wheels that do not turn, and the wheel models.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/scenes/YardVehicles.h"
#include "game/vehicle/CarController.h"

namespace seabed {
namespace {

class YardVehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::engine::setHeadless(true);
    sb::setLogToStderr(false);
    sb::input::resetAll();
    sb::random::seed(1);
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
    sb::time::setTimeScale(1);
    sb::Object g = sb::Object::create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.add<sb::BoxCollider>().size = {2000, 1, 2000};
    car = yard::buildVehicle(yard::VehicleKind::Roadster, {0, 0, 0});
    steps(50);  // settle on the springs
  }
  void TearDown() override {
    sb::engine::reset();
    sb::input::resetAll();
    sb::setLogToStderr(true);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) sb::engine::frame(0.02f);
  }
  CarController& ctl() { return *car.get<CarController>(); }
  void rollAt(float v) { car.get<sb::Rigidbody>()->setVelocity({0, 0, v}); }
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

}  // namespace
}  // namespace seabed
