// The rigid body: it follows its object both ways, takes forces in four modes,
// falls asleep and wakes, can be kinematic, and keeps a settable centre of mass.
#include <cmath>

#include "PhysicsFixture.h"

namespace sb::physics::test {
namespace {

class Body : public PhysicsFixture {};

TEST_F(Body, FallsUnderGravityAndMovesItsObject) {
  auto rb = body<SphereCollider>("Ball", {0, 10, 0});
  auto still = body<SphereCollider>("Floating", {5, 10, 0});
  still->useGravity = false;
  run(kStep);  // the bodies join the world at the end of the first frame
  run(1.0f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.1f);
  EXPECT_NEAR(rb.object().transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_EQ(rb->position(), rb.object().transform().position());
  EXPECT_EQ(still.object().transform().position(), (Vec3{5, 10, 0}));
}

TEST_F(Body, MovedByCodeIsAtTheNewPlaceAfterTheNextStep) {
  floor();
  auto rb = body<BoxCollider>("Crate", {0, 0.5f, 0});
  run(1.0f);
  rb.object().transform().setPositionAndRotation({7, 3, -2}, Quat::angleAxis(90, Vec3::up()));
  run(kStep);
  EXPECT_NEAR(distance(rb->position(), {7, 3, -2}), 0, 0.01f);
  EXPECT_GT(dot(rb->rotation() * Vec3::forward(), Vec3::right()), 0.999f);
  // and it falls from there, not from where it was
  run(1.0f);
  EXPECT_NEAR(rb.object().transform().position().x, 7, 1e-3f);
  EXPECT_NEAR(rb.object().transform().position().y, 0.5f, 0.02f);
}

TEST_F(Body, MovingAParentMovesTheBodyOnAChild) {
  Object holder = Object::create("Holder");
  auto rb = body<SphereCollider>("Ball", {0, 2, 0});
  rb.object().setParent(holder);
  rb->useGravity = false;
  run(0.1f);
  holder.transform().setPosition({0, 0, 4});
  run(kStep);
  EXPECT_NEAR(distance(rb->position(), {0, 2, 4}), 0, 1e-3f);
}

struct ModeCase {
  const char* name;
  ForceMode mode;
  Vec3 push;
  float expectedSpeed;  // after one step, for a 2 kg body
};

void PrintTo(const ModeCase& k, std::ostream* os) {
  *os << k.name;
}

class Modes : public PhysicsFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, OneStepOfAPushGivesTheExpectedSpeed) {
  const ModeCase& k = GetParam();
  auto rb = body<SphereCollider>("Ball", {0, 5, 0}, 2);
  rb->useGravity = false;
  run(kStep);
  rb->addForce(k.push, k.mode);
  run(kStep);
  EXPECT_NEAR(rb->velocity().x, k.expectedSpeed, 1e-3f * std::max(1.0f, k.expectedSpeed));
  EXPECT_NEAR(rb->angularVelocity().length(), 0, 1e-5f);  // pushed at the centre of mass
  // Forces last one step only; impulses act once.
  run(kStep);
  EXPECT_NEAR(rb->velocity().x, k.expectedSpeed, 1e-3f * std::max(1.0f, k.expectedSpeed));
}

INSTANTIATE_TEST_SUITE_P(
    ForceModes, Modes,
    ::testing::Values(ModeCase{"Force", ForceMode::Force, {100, 0, 0}, 1.0f},
                      ModeCase{"Acceleration", ForceMode::Acceleration, {100, 0, 0}, 2.0f},
                      ModeCase{"Impulse", ForceMode::Impulse, {4, 0, 0}, 2.0f},
                      ModeCase{"VelocityChange", ForceMode::VelocityChange, {3, 0, 0}, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Body, TorqueSpinsAndAnOffCentreForceTurns) {
  auto rb = body<SphereCollider>("Ball", {0, 5, 0}, 2);
  rb->useGravity = false;
  rb->angularDrag = 0;
  run(kStep);
  // A solid sphere of 2 kg and radius 0.5: I = 0.4 m r^2 = 0.2 kg m^2.
  rb->addTorque({0, 10, 0});
  run(kStep);
  EXPECT_NEAR(rb->angularVelocity().y, 10 / 0.2f * kStep, 0.02f);
  // A push at the top turns it about -Z as well as moving it.
  auto box = body<BoxCollider>("Box", {5, 5, 0});
  box->useGravity = false;
  run(kStep);
  box->addForceAtPosition({1, 0, 0}, box->worldCenterOfMass() + Vec3{0, 0.5f, 0},
                          ForceMode::Impulse);
  EXPECT_GT(box->velocity().x, 0.9f);
  EXPECT_LT(box->angularVelocity().z, -1.0f);
}

TEST_F(Body, DragSlowsItDown) {
  auto rb = body<SphereCollider>("Ball", {0, 5, 0});
  rb->useGravity = false;
  rb->drag = 1;
  run(kStep);
  rb->setVelocity({10, 0, 0});
  run(1.0f);
  EXPECT_NEAR(rb->velocity().x, 10 * std::exp(-1.0f), 0.2f);
}

TEST_F(Body, RestingBodyFallsAsleepAndAForceWakesIt) {
  floor();
  auto rb = body<BoxCollider>("Crate", {0, 0.5f, 0});
  run(4.0f);
  EXPECT_TRUE(rb->isSleeping());
  rb->addForce({0, 500, 0}, ForceMode::Force);
  EXPECT_FALSE(rb->isSleeping());
  run(kStep);
  EXPECT_GT(rb->velocity().y, 1.0f);
  // Put to sleep by code in mid-air, it stays where it is until woken.
  rb.object().transform().setPosition({0, 3, 0});
  rb->setVelocity({});
  run(kStep);
  rb->sleep();
  const Vec3 held = rb->position();
  EXPECT_NEAR(held.y, 3, 0.01f);
  run(0.5f);
  EXPECT_EQ(rb->position(), held);
  rb->wakeUp();
  run(0.5f);
  EXPECT_LT(rb->position().y, 2.5f);
}

TEST_F(Body, KinematicBodyIgnoresGravityCarriesWhatSitsOnItAndPushes) {
  auto lift = body<BoxCollider>("Lift", {0, 1, 0}, 100);
  lift.object().get<BoxCollider>()->size = {4, 0.2f, 4};
  lift->isKinematic = true;
  auto crate = body<BoxCollider>("Crate", {0, 1.6f, 0});
  run(1.0f);
  EXPECT_NEAR(lift->position().y, 1, 1e-5f);
  EXPECT_NEAR(crate->position().y, 1.6f, 0.02f);  // resting on it
  // Raised by code a little every step, it lifts the crate with it.
  for (int i = 0; i < 50; ++i) {
    lift->movePosition(lift->position() + Vec3{0, 0.02f, 0});
    run(kStep);
  }
  EXPECT_NEAR(lift->position().y, 2, 1e-3f);
  EXPECT_NEAR(crate->position().y, 2.6f, 0.05f);
  // Forces on a kinematic body do nothing.
  lift->addForce({1000, 0, 0}, ForceMode::Impulse);
  run(kStep);
  EXPECT_NEAR(lift->position().x, 0, 1e-5f);
}

TEST_F(Body, CentreOfMassIsTheShapesCentreUntilSet) {
  Object o = Object::create("Dumbbell");
  o.transform().setPosition({0, 5, 0});
  auto& rb = o.add<Rigidbody>();
  rb.useGravity = false;
  for (float x : {0.0f, 2.0f}) {
    Object part = Object::create("Bell", o);
    part.transform().setLocalPosition({x, 0, 0});
    part.add<BoxCollider>();
  }
  run(kStep);
  EXPECT_NEAR(distance(rb.centerOfMass(), {1, 0, 0}), 0, 1e-4f);
  EXPECT_NEAR(distance(rb.worldCenterOfMass(), {1, 5, 0}), 0, 1e-4f);

  rb.setCenterOfMass({0, -1, 0});
  EXPECT_EQ(rb.centerOfMass(), (Vec3{0, -1, 0}));
  run(kStep);
  EXPECT_NEAR(distance(rb.worldCenterOfMass(), {0, 4, 0}), 0, 1e-4f);
  // A push through the new centre moves it without turning it; the object
  // itself keeps its place relative to the centre.
  rb.addForce({2, 0, 0}, ForceMode::VelocityChange);
  run(0.5f);
  EXPECT_NEAR(rb.angularVelocity().length(), 0, 1e-4f);
  EXPECT_NEAR(o.transform().position().x, 1, 0.03f);
  EXPECT_NEAR(o.transform().position().y, 5, 1e-3f);
}

}  // namespace
}  // namespace sb::physics::test
