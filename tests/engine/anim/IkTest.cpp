// The two-bone solver and the animator's pass: goals met, out of reach, bend
// side, weights, the rest pose, parameters and the frame's order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"

namespace sb::anim::test {
namespace {

// Gives an AssertionResult so that a failed EXPECT_TRUE prints both points. A NaN distance fails
// the comparison and counts as not near.
inline ::testing::AssertionResult near(Vec3 a, Vec3 b, float tol) {
  if (distance(a, b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// An arm along +X from the origin: upper 0.3 m, lower 0.3 m, slightly bent
// downwards at rest so it has a side to bend to.
class Arm : public ::testing::Test {
 protected:
  // Tests also call this inside their loops to rebuild the arm, so that each case starts from the
  // rest pose and not from the last solution.
  void SetUp() override {
    engine::reset();
    root = Object::create("Arms");
    shoulder = Object::create("Shoulder", root);
    elbow = Object::create("Elbow", shoulder);
    wrist = Object::create("Wrist", elbow);
    // The bones run along local +Z, as the child offsets below show, so this look direction lays
    // the arm along +X and slightly down.
    shoulder.transform().setLocalRotation(Quat::lookRotation({1, -0.1f, 0}));
    elbow.transform().setLocalPosition({0, 0, 0.3f});
    // The small bend at the elbow gives the solver a side to bend to when no hint is set.
    elbow.transform().setLocalRotation(Quat::euler(-10, 0, 0));
    wrist.transform().setLocalPosition({0, 0, 0.3f});
    limb = {shoulder, elbow, wrist};
  }
  void TearDown() override { engine::reset(); }
  Vec3 wristPos() const { return wrist.transform().position(); }
  Vec3 elbowPos() const { return elbow.transform().position(); }

  Object root, shoulder, elbow, wrist;
  Limb limb;
};

TEST_F(Arm, ReachableGoalsAreMetWithinAMillimetre) {
  // Their distances from the shoulder are about 0.46, 0.40, 0.59 and 0.20 m, all within the 0.6 m
  // reach. The third leaves the arm almost straight and the last folds it tightly.
  const Vec3 goals[] = {
      {0.4f, 0.1f, 0.2f}, {0.1f, -0.3f, 0.25f}, {0.0f, 0.0f, 0.59f}, {0.2f, 0.0f, 0.0f}};
  for (Vec3 g : goals) {
    SetUp();
    LimbGoal goal;
    goal.position = g;
    goal.positionWeight = 1;
    ASSERT_TRUE(solveTwoBone(limb, goal));
    EXPECT_TRUE(near(wristPos(), g, 0.001f));
    // The shoulder sits at the origin, so this distance is the length of the upper bone.
    EXPECT_NEAR(distance(elbowPos(), {0, 0, 0}), 0.3f, 1e-4f) << "bones keep their length";
    EXPECT_NEAR(distance(elbowPos(), wristPos()), 0.3f, 1e-4f);
  }
}

TEST_F(Arm, AnUnreachableGoalStraightensTheChainTowardsIt) {
  LimbGoal goal;
  // Two metres away against a reach of 0.6 m: the elbow ends at 0.3 m and the wrist at 0.6 m on
  // the line to the goal.
  goal.position = {0, 2, 0};
  goal.positionWeight = 1;
  solveTwoBone(limb, goal);
  EXPECT_TRUE(near(elbowPos(), {0, 0.3f, 0}, 0.001f));
  EXPECT_TRUE(near(wristPos(), {0, 0.6f, 0}, 0.001f));
}

TEST_F(Arm, TheHintDecidesWhichWayTheElbowBends) {
  struct Case {
    Vec3 hint;
    float sign;  // of the elbow's z
  };
  for (Case c : {Case{{0.2f, 0, 1}, 1.0f}, Case{{0.2f, 0, -1}, -1.0f}}) {
    SetUp();
    LimbGoal goal;
    goal.position = {0.4f, 0, 0};
    goal.positionWeight = 1;
    goal.hint = c.hint;
    goal.hintWeight = 1;
    solveTwoBone(limb, goal);
    EXPECT_TRUE(near(wristPos(), goal.position, 0.001f));
    // With both bones 0.3 m and the goal 0.4 m away, the elbow stands sqrt(0.3² - 0.2²), about
    // 0.22 m, off the line. Multiplying by the sign lets one check serve both sides.
    EXPECT_GT(elbowPos().z * c.sign, 0.2f) << "bent towards the hint";
    EXPECT_NEAR(elbowPos().y, 0, 1e-3f) << "in the plane of shoulder, goal and hint";
  }
}

TEST_F(Arm, WeightsBlendFromThePoseToTheGoal) {
  // Taken before the loop; SetUp rebuilds the same pose, so these stay valid as the start of each
  // blend.
  const Vec3 rest = wristPos();
  const Quat restRot = wrist.transform().rotation();
  const Vec3 target{0.2f, 0.3f, 0.1f};
  const Quat turned = Quat::euler(0, 90, 0);
  for (float w : {0.0f, 0.5f, 1.0f}) {
    SetUp();
    LimbGoal goal;
    goal.position = target;
    goal.positionWeight = w;
    solveTwoBone(limb, goal);
    EXPECT_TRUE(near(wristPos(), lerp(rest, target, w), 0.001f)) << "weight " << w;
    // The hand's turn on its own: the arm stays where it is.
    SetUp();
    // Clears the position goal and its weight, so that only the rotation acts.
    goal = {};
    goal.rotation = turned;
    goal.rotationWeight = w;
    solveTwoBone(limb, goal);
    EXPECT_TRUE(near(wristPos(), rest, 1e-5f));
    Quat want = slerp(restRot, turned, w);
    // q and -q are the same turn, so the size of the dot product is compared, not its sign.
    EXPECT_NEAR(std::abs(dot(wrist.transform().rotation(), want)), 1.0f, 1e-5f) << "weight " << w;
  }
}

// A component that asks for the right hand at a fixed point.
class Reacher : public Component, public IkHandler {
  SB_COMPONENT(Reacher)
 public:
  Vec3 goal;
  // Counts the calls, so the test can tell that one frame asks exactly once.
  int asked = 0;
  void onAnimatorIK(Animator& a) override {
    ++asked;
    a.setIKPositionWeight(IkGoal::RightHand, 1);
    a.setIKPosition(IkGoal::RightHand, goal);
  }
};
SB_REFLECT(Reacher) {}

TEST_F(Arm, TheAnimatorStartsFromRestEveryFrameAndAsksItsHandlers) {
  const Vec3 rest = wristPos();
  auto& sk = root.add<Skeleton>();
  sk.bones = {shoulder, elbow, wrist};
  auto& an = root.add<Animator>();
  // Names the bones that a RightHand goal moves; the handler itself only gives the goal.
  an.rightArm = limb;
  auto& r = root.add<Reacher>();
  r.goal = {0.1f, 0.2f, 0.3f};
  auto sub = engine::addSubsystem(makeAnimSubsystem());
  engine::frame(1 / 60.f);
  EXPECT_EQ(r.asked, 1);
  EXPECT_TRUE(near(wristPos(), r.goal, 0.001f));
  // The second goal is given with the arm still posed for the first. Together with the return to
  // rest below, this shows that a solved pose does not pile up from frame to frame.
  r.goal = {0.3f, -0.2f, 0.1f};
  engine::frame(1 / 60.f);
  EXPECT_TRUE(near(wristPos(), r.goal, 0.001f));
  // Switched off, the handler gives no goal: the arm is back at rest.
  r.setEnabled(false);
  engine::frame(1 / 60.f);
  EXPECT_TRUE(near(wristPos(), rest, 1e-5f));
}

TEST(Animator, BooleanParametersAndTheirPoses) {
  engine::reset();
  Object o = Object::create("Arms");
  Object finger = Object::create("Finger", o);
  auto& a = o.add<Animator>();
  a.addBool("open");
  // The pose turns the finger from no rotation to 90 degrees about X over 0.1 s.
  a.addBoolPose("open", finger, Quat::identity(), Quat::euler(90, 0, 0), 0.1f);
  LogCapture log;
  a.setBool("shut", true);
  EXPECT_FALSE(a.getBool("shut"));
  // The set and the get each log a line, and an unknown parameter reads as false.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"animator: no parameter \"shut\"",
                                                   "animator: no parameter \"shut\""}));
  auto sub = engine::addSubsystem(makeAnimSubsystem());
  a.setBool("open", true);
  EXPECT_TRUE(a.getBool("open"));
  engine::frame(0.05f);
  EXPECT_NEAR(a.poseBlend("open"), 0.5f, 1e-4f) << "half way after half the blend time";
  // Adds a whole blend time to a blend already half done; the result stops at 1 and does not reach
  // 1.5.
  engine::frame(0.1f);
  EXPECT_NEAR(a.poseBlend("open"), 1.0f, 1e-6f);
  EXPECT_NEAR(std::abs(dot(finger.transform().localRotation(), Quat::euler(90, 0, 0))), 1, 1e-5f);
  engine::reset();
}

}  // namespace
}  // namespace sb::anim::test
