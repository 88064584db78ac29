// Contact-begin and trigger-entry events, and the physics step in scaled time.
#include <algorithm>

#include "WheelFixture.h"

namespace sb::physics::test {
namespace {

class Events : public PhysicsFixture {};

TEST_F(Events, BodyThrownAtAWallFiresOneContactBeginOnEachSide) {
  // The wall is 1 thick and centred at x = 5, so its near face is at 4.5. A ball of radius 0.5
  // starting at 0 touches it after 4 m, which at 8 m/s takes 0.5 s.
  auto wall = staticBox("Wall", {5, 0, 0}, {1, 10, 10});
  auto& wallLog = wall.object().add<EventRecorder>();
  auto ball = body<SphereCollider>("Ball", {0, 0, 0}, 2);
  ball->useGravity = false;
  auto& ballLog = ball.object().add<EventRecorder>();
  // One frame first, so that the ball has joined the physics world before it is given its speed.
  run(kStep);
  ball->setVelocity({8, 0, 0});
  run(1.5f);  // hits at about 0.5 s, then stays against it
  ASSERT_EQ(ballLog.contacts.size(), 1u);
  ASSERT_EQ(wallLog.contacts.size(), 1u);

  const Contact& b = ballLog.contacts[0];
  EXPECT_TRUE(b.collider == Ref<Collider>(wall));
  EXPECT_TRUE(b.otherObject == wall.object());
  // The wall has a collider but no Rigidbody, so the ball's event has an object to name and no
  // body.
  EXPECT_FALSE(b.otherBody);
  ASSERT_FALSE(b.contacts.empty());
  for (const ContactPoint& p : b.contacts) {
    EXPECT_NEAR(p.normal.x, -1, 1e-3f) << "from the wall towards the ball";
    EXPECT_NEAR(p.point.x, 4.5f, 0.05f);
    EXPECT_TRUE(p.thisCollider == ball.object().get<Collider>());
    EXPECT_TRUE(p.otherCollider == Ref<Collider>(wall));
  }
  // This is the approach speed from before the wall stopped the ball, taken as own velocity minus
  // the other's. The wall's event has the opposite sign.
  EXPECT_NEAR(distance(b.relativeVelocity, {8, 0, 0}), 0, 0.05f);

  const Contact& w = wallLog.contacts[0];
  EXPECT_TRUE(w.collider == ball.object().get<Collider>());
  EXPECT_TRUE(w.otherObject == ball.object());
  EXPECT_TRUE(w.otherBody == ball);
  ASSERT_FALSE(w.contacts.empty());
  EXPECT_NEAR(w.contacts[0].normal.x, 1, 1e-3f);
  EXPECT_NEAR(distance(w.relativeVelocity, {-8, 0, 0}), 0, 0.05f);
}

// The Rigidbody sits on the root and the only collider on its child. One touch must reach the
// recorders on both objects, once each.
TEST_F(Events, ContactOfAChildColliderReachesTheBodysObjectAndNamesIt) {
  floor();
  Object root = Object::create("Crate");
  root.transform().setPosition({0, 2, 0});
  root.add<Rigidbody>();
  auto& rootLog = root.add<EventRecorder>();
  Object foot = Object::create("Foot", root);
  auto& footCollider = foot.add<BoxCollider>();
  auto& footLog = foot.add<EventRecorder>();
  run(2.0f);
  ASSERT_EQ(rootLog.contacts.size(), 1u);
  ASSERT_EQ(footLog.contacts.size(), 1u);
  EXPECT_TRUE(rootLog.contacts[0].contacts.at(0).thisCollider == Ref<Collider>(footCollider));
  EXPECT_NEAR(rootLog.contacts[0].contacts.at(0).normal.y, 1, 1e-3f);
  // The unit box has its underside at y = 1.5, so it lands at about sqrt(2 * 9.81 * 1.5) = 5.4
  // m/s, downwards.
  EXPECT_LT(rootLog.contacts[0].relativeVelocity.y, -5.0f);  // it fell 1.5 m
}

TEST_F(Events, BodyDroppedIntoATriggerFiresExactlyOneEntry) {
  floor();
  // The volume covers y = 0 to 2, so the ball resting on the floor with its centre at 0.5 is still
  // inside it.
  auto volume = staticBox("Zone", {0, 1, 0}, {4, 2, 4});
  volume->isTrigger = true;
  auto& zoneLog = volume.object().add<EventRecorder>();
  auto ball = body<SphereCollider>("Ball", {0, 6, 0});
  auto& ballLog = ball.object().add<EventRecorder>();
  run(3.0f);  // falls in, through the volume, and rests inside it on the floor
  ASSERT_EQ(zoneLog.entries.size(), 1u);
  EXPECT_TRUE(zoneLog.entries[0] == ball.object().get<Collider>());
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f) << "a trigger does not hold it up";
  // Only the trigger's side is told of an entry. The ball's own collider is no trigger, so its
  // recorder stays empty.
  EXPECT_TRUE(ballLog.entries.empty());
  EXPECT_EQ(zoneLog.contacts.size(), 0u);
  EXPECT_EQ(ballLog.contacts.size(), 1u);  // the floor
  // Taken out and dropped in again: one more entry.
  ball.object().transform().setPosition({0, 6, 0});
  // Moving the transform does not by itself set a speed, so the velocity is cleared to make the
  // second drop start from rest.
  ball->setVelocity({});
  // In 0.3 s the ball falls about 0.44 m and is still far above the volume's top at y = 2, so
  // leaving the volume has added no entry.
  run(0.3f);
  EXPECT_EQ(zoneLog.entries.size(), 1u);
  run(2.0f);
  EXPECT_EQ(zoneLog.entries.size(), 2u);
}

TEST_F(Events, TriggerOnABodyFiresWhenItSweepsOverAStaticCollider) {
  // The post stands above the sweeper's box, in the way of its sensor only.
  auto post = staticBox("Post", {0, 3, 5}, {0.5f, 2, 0.5f});
  Object car = Object::create("Sweeper");
  auto& rb = car.add<Rigidbody>();
  rb.useGravity = false;
  car.add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  Object sensor = Object::create("Sensor", car);
  sensor.transform().setLocalPosition({0, 2, 0});
  auto& zone = sensor.add<BoxCollider>();
  zone.isTrigger = true;
  // The recorder is on the body's object, not on the sensor child, so this also checks that a
  // child trigger's entries reach the body.
  auto& log = car.add<EventRecorder>();
  run(kStep);
  rb.setVelocity({0, 0, 5});
  // The sensor meets the post after about 4.25 m and is clear of it after 5.75 m. The run goes
  // well beyond that, so passing out again must not count as a second entry.
  run(2.0f);
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_TRUE(log.entries[0] == Ref<Collider>(post));
}

// Counts its physics-step hooks.
class StepCounter : public Component {
  SB_COMPONENT(StepCounter)
 public:
  int steps = 0;
  void onPhysicsStep() override { ++steps; }
};
SB_REFLECT(StepCounter) {}

TEST_F(Events, TimeScaleZeroTakesNoStepAndNothingMoves) {
  auto ball = body<SphereCollider>("Ball", {0, 5, 0});
  auto& counter = ball.object().add<StepCounter>();
  ball->setVelocity({3, 0, 0});
  run(0.2f);
  const int steps = counter.steps;
  ASSERT_GT(steps, 0);
  const Vec3 at = ball->position();
  time::setTimeScale(0);
  run(1.0f);
  EXPECT_EQ(counter.steps, steps);
  // Compared exactly, without a tolerance: if no step is taken, not even a rounding change is
  // allowed.
  EXPECT_EQ(ball->position(), at);
  EXPECT_EQ(ball.object().transform().position(), at);
  // Half speed: half the steps for the same frames.
  time::setTimeScale(0.5f);
  run(1.0f);
  // One second is 50 frames of 0.02 s. Halved, each adds 0.01 s of scaled time, so a full 0.02 s
  // step falls due on every second frame: 25 steps.
  EXPECT_EQ(counter.steps, steps + 25);
  time::setTimeScale(1);
}

// Notes its physics-step hooks and contacts in the order they come.
class StepAndContact : public Component, public ContactHandler {
  SB_COMPONENT(StepAndContact)
 public:
  std::vector<std::string> seen;
  void onPhysicsStep() override { seen.push_back("step"); }
  void onContactBegin(const Contact&) override {
    // Whether a step is running can only be asked here, inside the callback. The answer is kept in
    // the text, since the test reads it after the frames are over.
    seen.push_back(time::inPhysicsStep() ? "contact" : "contact outside a step");
  }
};
SB_REFLECT(StepAndContact) {}

TEST_F(Events, ContactComesInsideTheStepAfterThatStepsHooks) {
  floor();
  // The ball starts 0.1 m above the floor and needs about 0.14 s to land, so several step hooks
  // are noted before the contact.
  auto ball = body<SphereCollider>("Ball", {0, 0.6f, 0});
  auto& log = ball.object().add<StepAndContact>();
  run(0.5f);
  const auto at = std::find(log.seen.begin(), log.seen.end(), "contact");
  ASSERT_NE(at, log.seen.end());
  // Guards the look at the entry before the contact, which would be out of range if the contact
  // came first.
  ASSERT_NE(at, log.seen.begin());
  EXPECT_EQ(*(at - 1), "step");
  EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "contact"), 1);
  EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "contact outside a step"), 0);
}

class WheelEvents : public WheelFixture {};

TEST_F(WheelEvents, WheelContactsNameTheWheelCollider) {
  auto plane = ground();
  auto& groundLog = plane.object().add<EventRecorder>();
  TestCar c = car();
  auto& carLog = c.body.add<EventRecorder>();
  run(1.0f);
  // Four wheels touched down; the body's box did not touch the plane.
  ASSERT_EQ(carLog.contacts.size(), 4u);
  ASSERT_EQ(groundLog.contacts.size(), 4u);
  for (const Contact& k : carLog.contacts) {
    ASSERT_EQ(k.contacts.size(), 1u);
    auto wheel = k.contacts[0].thisCollider.lock();
    // The reference is to the base Collider, so the cast checks the actual type. It gives null for
    // another kind of collider, and the check fails.
    EXPECT_TRUE(dynamic_cast<WheelCollider*>(wheel.get()) != nullptr);
    EXPECT_TRUE(k.collider == Ref<Collider>(plane));
    EXPECT_NEAR(k.contacts[0].normal.y, 1, 1e-3f);
  }
  for (const Contact& k : groundLog.contacts) {
    // The ground's event names the car's root as the object, though its collider is the wheel on a
    // child object.
    EXPECT_TRUE(k.otherObject == c.body);
    EXPECT_TRUE(dynamic_cast<WheelCollider*>(k.collider.lock().get()) != nullptr);
  }
  // Rolling on keeps them touching: no new events.
  launch(c, 5);
  EXPECT_EQ(carLog.contacts.size(), 4u);
}

}  // namespace
}  // namespace sb::physics::test
