// Fish wandering round where they started, and what a bump does.
#include "SceneryFixture.h"
#include "game/scenery/FishMovements.h"

namespace seabed::testing {
namespace {

using sb::Quat;
using sb::Vec3;

// Steps fish through engine frames and checks where they swim, what goal they pick and how they
// answer a bump. Each test builds its fish with fish() and runs frames. Tests that need an exact
// situation let one frame pass first, so the fish has started, then overwrite its position or its
// goal rndShift and look at the next step. Goals come from the seed, so a run can be repeated
// exactly.
class FishTest : public SceneryTest {
 protected:
  // The position is set before the component is added and the fields before the first frame, so
  // the fish starts from the values given here. The object lives on in the engine after the local
  // handle goes, which keeps the returned reference usable until the next reset.
  FishMovements& fish(Vec3 at, float maxDist, int seed = 7) {
    sb::Object o = sb::Object::create("Fish");
    o.transform().setPosition(at);
    auto& f = o.add<FishMovements>();
    f.maxDist = maxDist;
    f.seed = seed;
    return f;
  }
};

TEST_F(FishTest, GoalsLieInTheStartsPlaneWithinMaxDist) {
  auto& f = fish({10, -4, 20}, 6);
  for (int i = 0; i < 200; ++i) {
    frame();
    EXPECT_FLOAT_EQ(f.rndShift.y, -4);
    Vec3 d = f.rndShift - f.startingPoint;
    EXPECT_LE(std::sqrt(d.x * d.x + d.z * d.z), 6.0001f);
  }
  EXPECT_TRUE(nearVec(f.startingPoint, {10, -4, 20}));
}

TEST_F(FishTest, WithNoRoomItStaysWhereItStarted) {
  auto& f = fish({1, -2, 3}, 0);
  frames(20);
  EXPECT_TRUE(nearVec(f.rndShift, {1, -2, 3}));
  EXPECT_TRUE(nearVec(f.transform().position(), {1, -2, 3}));
}

TEST_F(FishTest, AGoalWithinATenthPicksANewOneWithoutMoving) {
  auto& f = fish({0, 0, 0}, 5);
  frame();
  f.transform().setPosition({3, 0, 0});
  // The goal is 0.08 away, inside the tenth that counts as arrived.
  f.rndShift = {3.08f, 0, 0};
  frame();
  EXPECT_TRUE(nearVec(f.transform().position(), {3, 0, 0}));
  EXPECT_FALSE(nearVec(f.rndShift, {3.08f, 0, 0}, 1e-6f));
}

TEST_F(FishTest, OneFrameOf20msSwimsTwoCentimetresAndTurnsTwoPercent) {
  auto& f = fish({0, 0, 0}, 5);
  frame();
  f.transform().setPositionAndRotation({0, 0, 0}, Quat::identity());
  f.rndShift = {10, 0, 0};
  // At one metre a second 0.02 s gives 0.02 m, and the same 0.02 is the share of the turn towards
  // the goal.
  frame(0.02f);
  EXPECT_TRUE(nearVec(f.transform().position(), {0.02f, 0, 0}, 1e-5f));
  Quat want = sb::nlerp(Quat::identity(), Quat::lookRotation({1, 0, 0}), 0.02f);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::fabs(sb::dot(f.transform().rotation(), want)), 1, 1e-5f);
}

TEST_F(FishTest, ItLandsOnAGoalNearerThanOneFramesSwim) {
  auto& f = fish({0, 0, 0}, 5);
  frame();
  f.transform().setPosition({0, 0, 0});
  // 0.15 is beyond the tenth that counts as arrived, so the fish does swim. Half a second would
  // carry it 0.5 m, so the step has to end at the goal.
  f.rndShift = {0.15f, 0, 0};
  frame(0.5f);
  EXPECT_TRUE(nearVec(f.transform().position(), {0.15f, 0, 0}));
}

TEST_F(FishTest, FrozenTimeStopsIt) {
  auto& f = fish({0, 0, 0}, 5);
  frame();
  Vec3 at = f.transform().position();
  Quat rot = f.transform().rotation();
  sb::time::setTimeScale(0);
  frames(10);
  EXPECT_TRUE(nearVec(f.transform().position(), at, 0));
  EXPECT_EQ(f.transform().rotation(), rot);
}

struct BumpCase {
  const char* name;
  Vec3 normal;
  Vec3 goal;  // fish started at (4, -3, 8), maxDist 5
};
class Bump : public FishTest, public ::testing::WithParamInterface<BumpCase> {};

// A bump sends the fish maxDist along the contact's normal from where it started, at
// its own height: straight up leaves it the start point itself.
TEST_P(Bump, SendsItAwayFromWhatItMet) {
  auto& f = fish({4, -3, 8}, 5);
  frame();
  sb::LogCapture log;
  sb::physics::Contact c;
  // Had this first point been used, the goal would be (4, -3, 13), which none of the cases
  // expects.
  c.contacts.push_back({{}, {0, 0, 1}, {}, {}});
  c.contacts.push_back({{}, GetParam().normal, {}, {}});  // the last point decides
  f.onContactBegin(c);
  EXPECT_TRUE(nearVec(f.rndShift, GetParam().goal));
  EXPECT_TRUE(log.contains("Collision"));
}
// In the last case 5 times the normal is (0, 3, -4). The height is dropped and the rest is not
// stretched back to 5, so the goal is 4 m from the start, at z = 4.
INSTANTIATE_TEST_SUITE_P(
    Normals, Bump,
    ::testing::Values(BumpCase{"straight_up", {0, 1, 0}, {4, -3, 8}},
                      BumpCase{"from_the_left", {1, 0, 0}, {9, -3, 8}},
                      BumpCase{"from_ahead_and_below", {0, 0.6f, -0.8f}, {4, -3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// A ball dropped through a fish's trigger: the fish notices, the ball falls on as if
// the fish were not there.
TEST_F(FishTest, ABodyThroughItsTriggerBumpsItAndIsNotPushed) {
  auto& f = fish({0, 0, 0}, 0);  // it stays put
  auto& trigger = f.object().add<sb::SphereCollider>();
  trigger.isTrigger = true;
  trigger.radius = 0.5f;
  sb::Object ball = sb::Object::create("Ball");
  // The radii add up to 0.7, so a ball 0.3 off the centre line does cross the trigger, and a solid
  // contact there would show as sideways speed.
  ball.transform().setPosition({0.3f, 2, 0});
  ball.add<sb::SphereCollider>().radius = 0.2f;
  auto& body = ball.add<sb::Rigidbody>();
  frame();
  sb::LogCapture log;
  float t = 0;
  // Falling 4 m takes about 0.9 s. The 3 s limit ends the loop if the ball gets stuck.
  while (ball.transform().position().y > -2 && t < 3) {
    frame();
    t += kFrame;
  }
  EXPECT_TRUE(log.contains("Collision"));
  // Free fall all the way: v = g t, nothing in the way.
  EXPECT_NEAR(body.velocity().x, 0, 1e-4f);
  EXPECT_NEAR(body.velocity().z, 0, 1e-4f);
  // One 0.02 s step changes the speed by about 0.2, so the tolerance forgives being one step out.
  EXPECT_NEAR(body.velocity().y, -9.81f * t, 0.25f);
}

TEST_F(FishTest, TheSameSeedSwimsTheSameWay) {
  auto path = [&](int seed) {
    // Both paths must begin from the same engine state, or equal seeds would prove nothing.
    sb::engine::reset();
    SetUp();
    auto& f = fish({0, 0, 0}, 6, seed);
    std::vector<Vec3> goals;
    for (int i = 0; i < 400; ++i) {
      frame(0.1f);
      if (goals.empty() || !nearVec(goals.back(), f.rndShift, 0)) goals.push_back(f.rndShift);
    }
    return goals;
  };
  auto a = path(3), b = path(3), c = path(4);
  ASSERT_GT(a.size(), 2u);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(nearVec(a[i], b[i], 0));
  EXPECT_FALSE(nearVec(a[0], c[0], 1e-3f));
}

}  // namespace
}  // namespace seabed::testing
