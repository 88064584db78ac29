// The driver's hands: target 1 of each hand and the "open" booleans at the worked
// angles, on the arms rig of a gameplay car.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"
#include "game/vehicle/CarModels.h"
#include "game/vehicle/DriverArms.h"
#include "game/vehicle/hands.h"

namespace seabed::testing {
namespace {

using sb::Object;
using sb::Quat;
using sb::Vec3;

// A twist about x and z only. The expected poses multiply it on the right of a stored rotation, so
// it turns about the target's own axes.
Quat E(float x, float z) {
  return Quat::euler(x, 0, z);
}

struct Pose {
  Quat q;
  Vec3 p;
};
Pose local(Object o) {
  return {o.transform().localRotation(), o.transform().localPosition()};
}
Pose world(Object o) {
  return {o.transform().rotation(), o.transform().position()};
}

::testing::AssertionResult same(Pose a, Pose b) {
  // A quaternion and its negative are the same rotation, hence the absolute dot. The limits allow
  // 0.1 mm and about half a degree. The message gives only the distance, so a pure rotation
  // mismatch reports close to 0 m.
  if (sb::distance(a.p, b.p) < 1e-4f && std::abs(sb::dot(a.q, b.q)) > 1 - 1e-5f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "poses differ by " << sb::distance(a.p, b.p) << " m";
}

class Hands : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
    Object root = Object::create("Car");
    Object model = buildCarModel(firstSetCar(0), root);
    Object arms = buildDriverArms(root, model.findChild("SteeringWheel"), firstSetCar(0));
    h = &arms.get<hands>().get();
    anim = &arms.get<sb::anim::Animator>().get();
    h->onCreate();
    for (Object t : {h->rightIkTarget, h->rightIkTarget2, h->rightIkTarget3, h->rightIkTarget4,
                     h->rightIkTarget5, h->leftIkTarget, h->leftIkTarget2, h->leftIkTarget3,
                     h->leftIkTarget4, h->leftIkTarget5})
      stored.push_back(local(t));
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }
  Pose R(int k) const { return stored[static_cast<size_t>(k - 1)]; }
  Pose L(int k) const { return stored[static_cast<size_t>(k + 4)]; }
  // A stored local pose of one parent, as the world sees it.
  static Pose inWorld(Object parentOf, Pose p) {
    sb::Transform t = parentOf.transform().parent();
    return {t.rotation() * p.q, t.transformPoint(p.p)};
  }
  Pose blendWorld(Object frameA, Pose a, Object frameB, Pose b, float t) const {
    Pose wa = inWorld(frameA, a), wb = inWorld(frameB, b);
    return {sb::nlerp(wa.q, wb.q, t), sb::lerp(wa.p, wb.p, t)};
  }

  hands* h = nullptr;
  sb::anim::Animator* anim = nullptr;
  std::vector<Pose> stored;
};

TEST_F(Hands, TheWorkedAngles) {
  struct Case {
    float s;
    bool rightOpen, leftOpen;
  };
  for (Case c : {Case{0, false, false}, Case{75, true, false}, Case{120, false, true},
                 Case{340, false, false}, Case{-75, false, true}, Case{-120, true, false}}) {
    // A fresh rig for each angle, since pose() leaves targets changed and the next call starts
    // from them. The handles below are therefore fetched after it.
    SetUp();
    h->pose(c.s);
    EXPECT_EQ(anim->getBool("rightOpen"), c.rightOpen) << c.s;
    EXPECT_EQ(anim->getBool("leftOpen"), c.leftOpen) << c.s;
    Object r1 = h->rightIkTarget, l1 = h->leftIkTarget;
    if (c.s == 0) {
      EXPECT_TRUE(same(local(r1), R(1)));
      EXPECT_TRUE(same(local(l1), L(1)));
    } else if (c.s == 75) {
      EXPECT_TRUE(same(world(r1), blendWorld(r1, R(1), h->rightIkTarget2, R(2), 0.5f)));
      // The z twist is half the x twist, and the shift is 0.0013 per degree of x: 35 gives 0.0455,
      // and 60 gives the 0.078 used at 120.
      EXPECT_TRUE(same(local(l1), {L(1).q * E(-35, -17.5f), L(1).p + Vec3{0.0455f, 0, 0}}));
    } else if (c.s == 120) {
      EXPECT_TRUE(same(local(r1), {R(3).q * E(-60, 30), R(3).p + Vec3{0, 0, 0.078f}}));
      // The left hand's blend starts from its twisted first grip, not the stored one, and is 0.4
      // of the way to grip 4.
      Pose twisted{L(1).q * E(-60, -30), L(1).p + Vec3{0.078f, 0, 0}};
      EXPECT_TRUE(same(world(l1), blendWorld(l1, twisted, h->leftIkTarget4, L(4), 0.4f)));
    } else if (c.s == 340) {
      EXPECT_TRUE(same(local(r1), R(3)));
      // Left target 1 took target 5 as it was before this frame's twist...
      EXPECT_TRUE(same(world(l1), inWorld(h->leftIkTarget5, L(5))));
      // ...and target 5 is now twisted by 60 and moved back along its z.
      EXPECT_TRUE(
          same(local(h->leftIkTarget5), {L(5).q * E(-60, -30), L(5).p - Vec3{0, 0, 0.096f}}));
      h->pose(340);  // from the second frame on the two coincide
      EXPECT_TRUE(same(world(l1), world(h->leftIkTarget5)));
    } else if (c.s == -75) {
      EXPECT_TRUE(same(world(l1), blendWorld(l1, L(1), h->leftIkTarget2, L(2), 0.5f)));
      EXPECT_TRUE(same(local(r1), {R(1).q * E(-35, 17.5f), R(1).p - Vec3{0.0455f, 0, 0}}));
    } else if (c.s == -120) {
      EXPECT_TRUE(same(local(l1), {L(3).q * E(-60, -30), L(3).p + Vec3{0, 0, 0.078f}}));
    }
  }
}

TEST_F(Hands, AnglesBeyond340BehaveAs340) {
  for (float s : {340.0f, -340.0f}) {
    SetUp();
    h->pose(s);
    // The second call lets left target 1 catch up with the twisted target 5, so settled poses are
    // compared. The other run uses 510 degrees.
    h->pose(s);
    Pose r = local(h->rightIkTarget), l = local(h->leftIkTarget);
    SetUp();
    h->pose(s * 1.5f);
    h->pose(s * 1.5f);
    EXPECT_TRUE(same(local(h->rightIkTarget), r)) << s;
    EXPECT_TRUE(same(local(h->leftIkTarget), l)) << s;
  }
}

TEST_F(Hands, TheRightHandJumpsToItsGripAt110) {
  h->pose(110);
  Pose before = world(h->rightIkTarget);
  // Still two thirds of the way from grip 2 to grip 3; a hundredth of a degree later the hand is
  // on grip 3 with the full 60 degree twist.
  EXPECT_TRUE(same(before, blendWorld(h->rightIkTarget2, R(2), h->rightIkTarget3, R(3), 2.0f / 3)));
  h->pose(110.01f);
  Pose after = local(h->rightIkTarget);
  EXPECT_TRUE(same(after, {R(3).q * E(-60, 30), R(3).p + Vec3{0, 0, 0.078f}}));
  // At 200 the two grip formulas meet.
  h->pose(200);
  Pose at200 = local(h->rightIkTarget);
  h->pose(200.001f);
  EXPECT_LT(sb::distance(local(h->rightIkTarget).p, at200.p), 1e-4f);
}

TEST_F(Hands, TheGripsAreOnTheRim) {
  // Every grip the hands take lies on the wheel's rim, 0.18 m from its axis.
  Object wheel = h->rightIkTarget.parent().parent();
  auto radius = [&](Object t) {
    // Measured in the wheel's own frame, where its axis is y, so the wheel's tilt and place in the
    // car drop out.
    Vec3 p = wheel.transform().inverseTransformPoint(t.transform().position());
    return std::hypot(p.x, p.z);
  };
  for (float s : {0.0f, 150.0f, 300.0f, -150.0f, -300.0f}) {
    h->pose(s);
    // An open hand is passing between grips, and a straight blend may cut inside the rim, so only
    // closed hands are measured.
    if (!anim->getBool("rightOpen")) {
      EXPECT_NEAR(radius(h->rightIkTarget), 0.18f, 0.02f) << s;
    }
    if (!anim->getBool("leftOpen")) {
      EXPECT_NEAR(radius(h->leftIkTarget), 0.18f, 0.02f) << s;
    }
  }
}

}  // namespace
}  // namespace seabed::testing
