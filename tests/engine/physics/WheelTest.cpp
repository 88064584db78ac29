// The wheel colliders on a box car: holding still, carrying the weight, driving,
// braking, steering, sliding, rolling, flying and sub-stepping.
#include <algorithm>
#include <cmath>

#include "WheelFixture.h"

namespace sb::physics::test {
namespace {

using Wheels = std::vector<Ref<WheelCollider>>;

float maxAbsSidewaysSlip(const Wheels& ws) {
  float m = 0;
  for (auto& w : ws) {
    WheelHit h;
    if (w->getGroundHit(h)) m = std::max(m, std::fabs(h.sidewaysSlip));
  }
  return m;
}

// --- Standing still -------------------------------------------------------

struct HoldCase {
  const char* name;
  float tiltDeg;
  bool rearOnly;  // the hand brake of the game's car brakes the rear wheels only
  int substeps;
};

void PrintTo(const HoldCase& k, std::ostream* os) {
  *os << k.name;
}

class WheelHold : public WheelFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(WheelHold, BrakedCarStaysPutWithoutJitter) {
  const HoldCase& k = GetParam();
  ground(k.tiltDeg);
  const Quat tilt = Quat::angleAxis(k.tiltDeg, Vec3::right());
  TestCar c = car(tilt * Vec3{0, kRideHeight, 0}, tilt);
  c.brake(k.rearOnly ? c.rear() : c.wheels(), 1000);
  if (k.substeps > 1) c.fl->configureVehicleSubsteps(5, k.substeps, k.substeps);
  run(2.0f);  // settle on the springs

  const Vec3 start = c.position();
  float maxSpeed = 0, maxSpin = 0;
  for (int i = 0; i < 250; ++i) {  // 5 s
    run(kStep);
    maxSpeed = std::max(maxSpeed, c.rb->velocity().length());
    maxSpin = std::max(maxSpin, c.rb->angularVelocity().length());
  }
  EXPECT_LT(distance(c.position(), start), 0.01f) << c.position() << " from " << start;
  EXPECT_LT(maxSpeed, 0.005f);
  EXPECT_LT(maxSpin, 0.01f);
  for (auto& w : c.wheels()) EXPECT_TRUE(w->isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelHold,
                         ::testing::Values(HoldCase{"Flat", 0, false, 1},
                                           HoldCase{"FlatRearBrakes", 0, true, 1},
                                           HoldCase{"Slope8", 8, false, 1},
                                           HoldCase{"Slope8RearBrakes", 8, true, 1},
                                           HoldCase{"Slope8Substeps20", 8, false, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

class Wheel : public WheelFixture {};

TEST_F(Wheel, SuspensionForcesAddUpToTheWeight) {
  auto plane = ground();
  TestCar c = car();
  c.brake(c.wheels(), 1000);
  run(3.0f);
  float sum = 0;
  for (auto& w : c.wheels()) {
    WheelHit h;
    ASSERT_TRUE(w->getGroundHit(h));
    EXPECT_TRUE(h.collider == Ref<Collider>(plane));
    EXPECT_NEAR(h.normal.y, 1, 1e-4f);
    EXPECT_NEAR(h.point.y, 0, 1e-3f);
    EXPECT_NEAR(h.forwardDir.z, 1, 1e-3f);
    EXPECT_NEAR(h.sidewaysDir.x, 1, 1e-3f);
    EXPECT_GT(w->compression(), 0.05f);
    EXPECT_LT(w->compression(), 0.95f);
    sum += h.force;
  }
  const float weight = kCarMass * 9.81f;
  EXPECT_NEAR(sum, weight, 0.02f * weight);
}

TEST_F(Wheel, PoseSitsOnTheGroundAndTurnsWithSteerAndSpin) {
  ground();
  TestCar c = car();
  c.steer(20);
  run(2.0f);
  Vec3 p;
  Quat q;
  c.fr->getWorldPose(p, q);
  EXPECT_NEAR(p.y, kWheelRadius, 0.005f);  // the tyre touches the plane
  EXPECT_NEAR(p.x, 0.8f, 0.01f);
  // The axle turns with the steer angle; spinning about it leaves it alone.
  const Vec3 axle = q * Vec3::right();
  EXPECT_NEAR(axle.x, std::cos(20 * kDeg2Rad), 0.01f);
  EXPECT_NEAR(axle.z, -std::sin(20 * kDeg2Rad), 0.01f);
  WheelHit h;
  ASSERT_TRUE(c.fr->getGroundHit(h));
  EXPECT_NEAR(h.forwardDir.x, std::sin(20 * kDeg2Rad), 0.01f);
  EXPECT_NEAR(h.forwardDir.z, std::cos(20 * kDeg2Rad), 0.01f);

  // Rolling forward turns the wheel's top towards +Z.
  c.steer(0);
  launch(c, 5);
  Vec3 p0, p1;
  Quat q0, q1;
  c.rl->getWorldPose(p0, q0);
  run(kStep);
  c.rl->getWorldPose(p1, q1);
  const Vec3 top0 = q0 * Vec3::up(), top1 = q1 * Vec3::up();
  const float turn = std::atan2(cross(top0, top1).x, dot(top0, top1));  // about +X
  const float rolled = c.forwardSpeed() * kStep / kWheelRadius;
  EXPECT_GT(rolled, 0.2f);
  EXPECT_NEAR(turn, rolled, 0.05f * rolled);
}

// --- Driving --------------------------------------------------------------

TEST_F(Wheel, RearMotorTorqueDrivesItForward) {
  ground();
  TestCar c = car();
  run(1.0f);
  const Vec3 start = c.position();
  c.motor(c.rear(), 1000);
  run(3.0f);
  // Within the grip, the torque's push over the car's mass and the wheels' inertia.
  const float inertia = 0.5f * c.rl->mass * kWheelRadius * kWheelRadius;
  const float accel =
      2 * 1000 / kWheelRadius / (kCarMass + 4 * inertia / (kWheelRadius * kWheelRadius));
  EXPECT_NEAR(c.forwardSpeed(), 3 * accel, 0.15f * 3 * accel);
  EXPECT_GT(c.position().z - start.z, 0.8f * 0.5f * accel * 9);
  EXPECT_LT(std::fabs(c.position().x - start.x), 0.1f);  // straight ahead
  EXPECT_GT(c.forward().z, 0.999f);
  for (auto& w : c.rear()) EXPECT_GT(w->rpm(), 0);
  // Reverse torque slows it, and once stopped, drives it back.
  const float fast = c.forwardSpeed();
  c.motor(c.rear(), -1000);
  run(1.0f);
  EXPECT_LT(c.forwardSpeed(), fast - 2.0f);
  c.motor(c.rear(), 0);
  c.brake(c.wheels(), 3000);
  run(6.0f);
  ASSERT_LT(c.rb->velocity().length(), 0.05f);
  // Backwards the load moves off the driven wheels: a gentler torque that they
  // can still put down.
  c.brake(c.wheels(), 0);
  c.motor(c.rear(), -600);
  run(2.0f);
  EXPECT_NEAR(c.forwardSpeed(), -2 * 0.6f * accel, 0.15f * 2 * 0.6f * accel);
  for (auto& w : c.rear()) EXPECT_LT(w->rpm(), 0);
}

TEST_F(Wheel, BrakeTorqueBringsItToRest) {
  ground();
  TestCar c = car();
  run(1.0f);
  launch(c, 15);
  const float before = c.forwardSpeed();
  ASSERT_GT(before, 13.0f);
  c.brake(c.wheels(), 1500);
  float t = 0;
  while (c.rb->velocity().length() > 0.01f && t < 10) {
    run(kStep);
    t += kStep;
  }
  // Between the grip of a sliding tyre and a gentle stop.
  EXPECT_GT(t, before / 12.0f);
  EXPECT_LT(t, before / 3.0f);
  const Vec3 stopped = c.position();
  run(2.0f);
  EXPECT_LT(distance(c.position(), stopped), 0.01f);
  for (auto& w : c.wheels()) EXPECT_NEAR(w->rpm(), 0, 1e-3f);
}

TEST_F(Wheel, SteerAngleTurnsTheRightWay) {
  for (float angle : {12.0f, -12.0f}) {
    SCOPED_TRACE(angle);
    engine::reset();
    engine::addSubsystem(makePhysicsSubsystem());
    ground();
    TestCar c = car();
    run(0.5f);
    launch(c, 6);
    c.motor(c.rear(), 100);
    c.steer(angle);
    const float yaw0 = c.body.transform().eulerAngles().y;
    run(1.5f);
    const float turned = deltaAngle(yaw0, c.body.transform().eulerAngles().y);
    // Positive steer turns right (towards +X), negative left, by a fair amount.
    EXPECT_GT(turned * sign(angle), 15.0f);
    EXPECT_GT(c.rb->angularVelocity().y * sign(angle), 0.2f);
    EXPECT_GT(c.forward().x * sign(angle), 0.25f);
    EXPECT_LT(maxAbsSidewaysSlip(c.wheels()), 0.2f);  // a gentle turn: no sliding
  }
}

TEST_F(Wheel, HardTurnAtSpeedSlidesSideways) {
  ground();
  TestCar c = car();
  run(0.5f);
  launch(c, 20);
  const float start = c.forwardSpeed();
  ASSERT_GT(start, 18.0f);
  c.steer(30);
  float frontSlip = 0;
  for (int i = 0; i < 50; ++i) {
    run(kStep);
    frontSlip = std::max(frontSlip, maxAbsSidewaysSlip(c.front()));
  }
  EXPECT_GT(frontSlip, c.fl->sidewaysFriction.extremumSlip);
  EXPECT_GT(c.rb->angularVelocity().y, 0.2f);  // still turning right
  EXPECT_GT(c.body.transform().up().y, 0.9f);  // on its wheels
  // Sliding costs speed.
  EXPECT_LT(c.rb->velocity().length(), 0.95f * start);
}

TEST_F(Wheel, FreeWheelRpmMatchesTheRoadSpeed) {
  ground();
  TestCar c = car();
  run(0.5f);
  launch(c, 12);
  run(1.0f);
  const float speed = c.forwardSpeed();
  ASSERT_GT(speed, 10.0f);
  const float expected = speed / (2 * kPi * kWheelRadius) * 60;
  for (auto& w : c.wheels()) {
    EXPECT_NEAR(w->rpm(), expected, 0.03f * expected) << w.object().name();
    WheelHit h;
    ASSERT_TRUE(w->getGroundHit(h));
    EXPECT_LT(std::fabs(h.forwardSlip), 0.01f);
  }
}

// --- In the air ---------------------------------------------------------------

TEST_F(Wheel, WheelInTheAirHasNoGround) {
  ground();
  TestCar c = car({0, 5, 0});
  c.rb->isKinematic = true;  // held up in the air
  c.fl->motorTorque = 200;
  run(0.5f);
  for (auto& w : c.wheels()) {
    EXPECT_FALSE(w->isGrounded());
    WheelHit h;
    h.force = 123;
    EXPECT_FALSE(w->getGroundHit(h));
    EXPECT_FALSE(h.collider);
    EXPECT_EQ(h.force, 0);
    EXPECT_EQ(w->compression(), 0);
    Vec3 p;
    Quat q;
    w->getWorldPose(p, q);
    EXPECT_NEAR(p.y, 5 - w->suspensionDistance, 1e-4f);  // hanging fully out
  }
  // The motor spins a wheel in the air up against its small inertia ...
  const float inertia = 0.5f * c.fl->mass * kWheelRadius * kWheelRadius;
  const float rpm = c.fl->rpm();
  EXPECT_GT(rpm, 0.5f * 200 / inertia * 0.5f * 60 / (2 * kPi));
  EXPECT_NEAR(c.fr->rpm(), 0, 1e-4f);
  // ... the bearing slows it when the motor stops, and the brake stops it
  // (300 N m takes about 0.3 s from the 700 rpm it has by then).
  c.fl->motorTorque = 0;
  run(0.5f);
  EXPECT_LT(c.fl->rpm(), rpm);
  EXPECT_GT(c.fl->rpm(), 0);
  c.fl->brakeTorque = 300;
  run(0.5f);
  EXPECT_EQ(c.fl->rpm(), 0);
}

TEST_F(Wheel, WheelOverAnEdgeLeavesTheGround) {
  // The plane ends at x = 100; a car straddling the edge has its left wheels
  // on the plane and its right wheels over the drop.
  ground();
  TestCar c = car({100, kHeldHeight, 0});
  c.rb->isKinematic = true;
  run(0.2f);
  EXPECT_TRUE(c.fl->isGrounded());
  EXPECT_TRUE(c.rl->isGrounded());
  EXPECT_FALSE(c.fr->isGrounded());
  WheelHit h;
  EXPECT_FALSE(c.rr->getGroundHit(h));
  EXPECT_FALSE(h.collider);
  EXPECT_TRUE(c.rl->getGroundHit(h));
  EXPECT_TRUE(h.collider);
}

// --- Sub-steps ------------------------------------------------------------

TEST_F(Wheel, SubstepCountFollowsTheSpeedThreshold) {
  ground();
  TestCar c = car();
  for (auto& w : c.wheels()) EXPECT_EQ(w->substepCount(), 1);
  c.rr->configureVehicleSubsteps(5, 12, 3);
  run(0.5f);
  for (auto& w : c.wheels()) EXPECT_EQ(w->substepCount(), 12) << "every wheel of the body";
  c.rb->setVelocity({0, 0, 10});
  run(kStep);
  ASSERT_GT(c.rb->velocity().length(), 5);
  for (auto& w : c.wheels()) EXPECT_EQ(w->substepCount(), 3);
  c.fl->configureVehicleSubsteps(50, 0, 1000);
  EXPECT_EQ(c.rl->substepCount(), 1);
  c.fl->configureVehicleSubsteps(1, 0, 1000);
  EXPECT_EQ(c.rl->substepCount(), 100);
}

// Wheels moved from one car to another carry the car they are under from then
// on: the one left without wheels comes down onto its box, the other stands on
// them at its ride height.
TEST_F(Wheel, WheelsMovedToAnotherCarCarryThatCar) {
  ground();
  TestCar a = car();
  TestCar b = car({6, kRideHeight, 0});
  for (auto& w : b.wheels()) w->object().setParent(a.body, false);  // a has eight, b none
  run(2.0f);
  const float high = a.position().y;
  EXPECT_LT(b.position().y, 0.3f) << "b rests on its box";
  for (auto& w : b.wheels()) w->object().setParent(b.body, false);
  run(3.0f);
  EXPECT_GT(b.position().y, kRideHeight * 0.6f) << "b stands on its wheels again";
  EXPECT_NEAR(a.position().y, high, 0.2f) << "a still stands on its own four";
}

}  // namespace
}  // namespace sb::physics::test
