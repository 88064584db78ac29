/*
 * Checks the engine's quaternions against axis conventions, hand-worked turns and each other:
 * building them from euler angles, an axis or directions, then reading angles back, inverting and
 * interpolating. Results are compared as turned vectors through vecNear or as whole rotations
 * through sameRotation, which ignores sign and length. The early tests fix what Quat::euler means
 * and later ones use it to state their expected rotations, so a break there shows up in many
 * tests. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Math.h"

namespace sb {
namespace {

TEST(Quat, EulerAxisConventions) {
  struct Case {
    Vec3 euler, in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // yaw right
      {{0, 90, 0}, Vec3::right(), Vec3::back()},
      {{90, 0, 0}, Vec3::forward(), Vec3::down()},  // pitch nose down
      {{90, 0, 0}, Vec3::up(), Vec3::forward()},
      {{0, 0, 90}, Vec3::right(), Vec3::up()},  // roll
      {{0, 0, 90}, Vec3::up(), Vec3::left()},
      {{0, -90, 0}, Vec3::forward(), Vec3::left()},
      {{0, 180, 0}, Vec3::forward(), Vec3::back()},
      // z first (right -> up), then x (up -> forward), then y (forward -> right).
      {{90, 90, 90}, Vec3::right(), Vec3::right()},
      {{90, 90, 0}, Vec3::forward(), Vec3::down()},
      {{90, 90, 0}, Vec3::up(), Vec3::right()},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(vecNear(Quat::euler(c.euler) * c.in, c.out, 1e-6f)) << "euler " << c.euler;
  }
}

TEST(Quat, EulerAppliesZThenXThenY) {
  // Three different angles, none a multiple of 90, so that a changed order shows up as a different
  // rotation.
  const Vec3 e{30, 50, 70};
  const Quat composed = Quat::angleAxis(e.y, Vec3::up()) * Quat::angleAxis(e.x, Vec3::right()) *
                        Quat::angleAxis(e.z, Vec3::forward());
  EXPECT_TRUE(sameRotation(Quat::euler(e), composed));
  // Any other order is a different rotation.
  const Quat wrongOrder = Quat::angleAxis(e.z, Vec3::forward()) *
                          Quat::angleAxis(e.x, Vec3::right()) * Quat::angleAxis(e.y, Vec3::up());
  EXPECT_FALSE(sameRotation(Quat::euler(e), wrongOrder));
}

TEST(Quat, ProductAppliesRightOperandFirst) {
  const Quat yaw = Quat::euler(0, 90, 0), pitch = Quat::euler(90, 0, 0);
  const Vec3 v = Vec3::forward();
  // pitch first: forward -> down, yaw leaves down alone.
  EXPECT_TRUE(vecNear((yaw * pitch) * v, Vec3::down(), 1e-6f));
  EXPECT_TRUE(vecNear((yaw * pitch) * v, yaw * (pitch * v), 1e-6f));
  // yaw first: forward -> right, pitching about X leaves right alone.
  EXPECT_TRUE(vecNear((pitch * yaw) * v, Vec3::right(), 1e-6f));
}

TEST(Quat, EulerAnglesRoundTrip) {
  // Mixes plain angles with pitches at, just below and just past 90, such as 89.999 and 90.0001,
  // where yaw and roll nearly share an axis and precision is easily lost.
  const Vec3 table[] = {
      {0, 0, 0},        {10, 20, 30},       {45, 0, 0},           {0, 45, 0},
      {0, 0, 45},       {350, 10, 5},       {89, 30, 60},         {90, 0, 0},
      {90, 45, 0},      {90, 30, 60},       {270, 100, 20},       {271, 200, 300},
      {-90, 10, 10},    {120, 0, 0},        {180, 0, 0},          {0, 180, 0},
      {0, 0, 180},      {33, 270, 359},     {89.99f, 1, 2},       {-45, -45, -45},
      {89.5f, 30, 170}, {-89.9f, 250, 100}, {90.0001f, -120, 45}, {89.999f, 10, 175},
  };
  for (const Vec3& e : table) {
    const Quat q = Quat::euler(e);
    const Vec3 back = q.eulerAngles();
    // Each angle must come back in [0, 360), even if it went in negative: 315 is a valid answer
    // for -45, but -45 is not.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f) << e;
      EXPECT_LT(back[i], 360.0f) << e;
    }
    // Compares rotations and not angles, because several triples describe one rotation: (120, 0,
    // 0) comes back as (60, 180, 180).
    EXPECT_TRUE(sameRotation(Quat::euler(back), q)) << e << " -> " << back;
  }
}

TEST(Quat, EulerAnglesOfExactlyVerticalPitch) {
  // Pitch of exactly +-90: yaw and roll share an axis and the angles are not
  // unique, but they must still rebuild the same rotation.
  const Quat table[] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {1, 1, -1, 1}, {1, -1, 1, 1}, {-1, 1, 1, 1}};
  for (const Quat& raw : table) {
    // The rows are not unit length: {1, 0, 0, 1} has length 1.414 and becomes 0.7071 in x and w, a
    // pitch of 90.
    const Quat q = raw.normalized();
    const Vec3 e = q.eulerAngles();
    // Compared without a tolerance: here the pitch has to be precisely 90 or 270, the latter
    // standing for -90.
    EXPECT_TRUE(e.x == 90.0f || e.x == 270.0f) << raw << " -> " << e;
    EXPECT_TRUE(sameRotation(Quat::euler(e), q)) << raw << " -> " << e;
  }
}

TEST(Quat, EulerAnglesGivesTheCanonicalTriple) {
  // Inside the principal range the angles come back unchanged.
  EXPECT_TRUE(vecNear(Quat::euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f));
  EXPECT_TRUE(vecNear(Quat::euler(-10, -20, -30).eulerAngles(), {350, 340, 330}, 1e-3f));
  EXPECT_TRUE(vecNear(Quat::identity().eulerAngles(), {0, 0, 0}, 1e-6f));
  // Pitch beyond 90 is folded back with yaw and roll turned half way round.
  EXPECT_TRUE(vecNear(Quat::euler(120, 0, 0).eulerAngles(), {60, 180, 180}, 1e-3f));
}

TEST(Quat, AngleAxis) {
  EXPECT_TRUE(sameRotation(Quat::angleAxis(90, {0, 5, 0}), Quat::euler(0, 90, 0)));
  // The vector is perpendicular to the axis, so a quarter turn gives the unit axis crossed with
  // it: (0.707, 0.707, 0) x (1, -1, 0) = (0, 0, -1.414). The length stays sqrt(2).
  EXPECT_TRUE(vecNear(Quat::angleAxis(90, {1, 1, 0}) * Vec3{1, -1, 0}, Vec3{0, 0, -std::sqrt(2.0f)},
                      1e-5f));
  EXPECT_EQ(Quat::angleAxis(45, Vec3::zero()), Quat::identity());
}

TEST(Quat, LookRotationPointsForwardWithUpNearest) {
  struct Case {
    Vec3 forward, up;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},        {{1, 2, 3}, {0, 1, 0}},
      {{0, -1, 1}, {0, 1, 0}}, {{-3, 0, -1}, {0, 1, 0}},      {{1, 0, 0}, {0, 1, 1}},
      {{0, 0, -1}, {1, 1, 0}}, {{0.2f, -5, 0.1f}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    const Quat q = Quat::lookRotation(c.forward, c.up);
    const Vec3 f = c.forward.normalized();
    EXPECT_TRUE(vecNear(q * Vec3::forward(), f, 1e-5f)) << c.forward;
    // Up is the given up with its forward part removed.
    const Vec3 expectedUp = projectOnPlane(c.up, f).normalized();
    // For forward (0, -1, 1) and up (0, 1, 0), taking away the forward part leaves (0, 0.5, 0.5),
    // so the expected up is (0, 0.707, 0.707).
    EXPECT_TRUE(vecNear(q * Vec3::up(), expectedUp, 1e-5f)) << c.forward << " up " << c.up;
    // Tests for unit length: normalizing leaves w as it was only if the quaternion is already
    // unit, or if w is zero.
    EXPECT_NEAR(q.normalized().w, q.w, 1e-6f);
  }
  EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::right()), Quat::euler(0, 90, 0)));
  EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::down()), Quat::euler(90, 0, 0)));
}

TEST(Quat, LookRotationDegenerateInputs) {
  EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
  // Up parallel to forward: forward still lands where asked.
  for (const Vec3 f : {Vec3::up(), Vec3::down(), Vec3{0, 3, 0}}) {
    const Quat q = Quat::lookRotation(f, Vec3::up());
    EXPECT_TRUE(vecNear(q * Vec3::forward(), f.normalized(), 1e-6f)) << f;
  }
}

TEST(Quat, FromToRotation) {
  // Besides ordinary pairs, this covers equal directions of different length, exact opposites,
  // where the two vectors don't determine a turn axis, and a pair just short of opposite.
  const std::pair<Vec3, Vec3> cases[] = {
      {Vec3::forward(), Vec3::right()},  {{1, 2, 3}, {-2, 0.5f, 1}},    {Vec3::up(), {0, 7, 0}},
      {Vec3::up(), Vec3::down()},        {Vec3::right(), Vec3::left()}, {{1, 2, 3}, {-1, -2, -3}},
      {Vec3::forward(), {1e-4f, 0, -1}},
  };
  for (const auto& [from, to] : cases) {
    const Quat q = Quat::fromToRotation(from, to);
    EXPECT_TRUE(vecNear(q * from.normalized(), to.normalized(), 1e-5f)) << from << " -> " << to;
    // Shortest arc: the turn equals the angle between the vectors.
    EXPECT_NEAR(angle(Quat::identity(), q), angle(from, to), 1e-2f) << from << " -> " << to;
  }
  EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(Quat, InverseUndoesAndNormalizes) {
  const Quat q = Quat::euler(20, 130, -40);
  EXPECT_TRUE(sameRotation(q * q.inverse(), Quat::identity()));
  const Vec3 v{1, 2, 3};
  EXPECT_TRUE(vecNear(q.inverse() * (q * v), v, 1e-5f));
  const Quat scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
  EXPECT_TRUE(sameRotation(scaled.inverse(), q.inverse()));
  EXPECT_NEAR(dot(scaled.normalized(), scaled.normalized()), 1.0f, 1e-6f);
  EXPECT_EQ(Quat(0, 0, 0, 0).normalized(), Quat::identity());
}

TEST(Quat, AngleBetweenRotations) {
  EXPECT_NEAR(angle(Quat::identity(), Quat::euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(angle(Quat::euler(0, 10, 0), Quat::euler(0, 350, 0)), 20.0f, 1e-3f);
  const Quat q = Quat::euler(30, 40, 50);
  EXPECT_NEAR(angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
}

TEST(Quat, SlerpAndNlerpHalfway) {
  const Quat yaw90 = Quat::euler(0, 90, 0);
  EXPECT_TRUE(sameRotation(slerp(Quat::identity(), yaw90, 0.5f), Quat::euler(0, 45, 0)));
  EXPECT_TRUE(sameRotation(nlerp(Quat::identity(), yaw90, 0.5f), Quat::euler(0, 45, 0)));
  // Slerp turns at a constant rate; nlerp does not (but stays on the same arc).
  EXPECT_NEAR(angle(Quat::identity(), slerp(Quat::identity(), yaw90, 0.25f)), 22.5f, 1e-2f);
  const Quat n = nlerp(Quat::identity(), yaw90, 0.25f);
  // The straight blend at 0.25 has y = 0.1768 and w = 0.9268, a turn of about 21.6 degrees. That
  // is 0.9 short of 22.5, well over the 0.1 asked for.
  EXPECT_GT(std::fabs(angle(Quat::identity(), n) - 22.5f), 0.1f);
  EXPECT_TRUE(vecNear(n * Vec3::up(), Vec3::up(), 1e-6f));
}

TEST(Quat, InterpolationClampsAndTakesTheShortWay) {
  const Quat a = Quat::euler(0, 10, 0), b = Quat::euler(0, 350, 0);
  const Quat negB{-b.x, -b.y, -b.z, -b.w};
  // Both signs name the same rotation, but one of them has a negative dot product with a. Without
  // a sign flip, the blend would go the long way round for that one.
  for (const Quat& target : {b, negB}) {
    // Halfway between 10 and 350 the short way is 0, not 180.
    EXPECT_TRUE(sameRotation(slerp(a, target, 0.5f), Quat::identity()));
    EXPECT_TRUE(sameRotation(nlerp(a, target, 0.5f), Quat::identity()));
  }
  EXPECT_TRUE(sameRotation(slerp(a, b, 2.0f), b));
  EXPECT_TRUE(sameRotation(slerp(a, b, -1.0f), a));
  EXPECT_TRUE(sameRotation(nlerp(a, b, 7.0f), b));
  // Nearly equal rotations still give a unit result.
  const Quat c = Quat::euler(0, 10.001f, 0);
  // The dot of a quaternion with itself is its squared length. At so small an angle the usual
  // slerp formula divides by a sine near zero, which loses precision.
  EXPECT_NEAR(dot(slerp(a, c, 0.5f), slerp(a, c, 0.5f)), 1.0f, 1e-6f);
}

TEST(Quat, RotateTowardsStepsWithoutOvershoot) {
  const Quat from = Quat::identity(), to = Quat::euler(0, 90, 0);
  EXPECT_TRUE(sameRotation(rotateTowards(from, to, 30), Quat::euler(0, 30, 0)));
  EXPECT_TRUE(sameRotation(rotateTowards(from, to, 200), to));
  Quat q = from;
  // The steps reach 25, 50, 75 and then 90; the other six must hold still on the target.
  for (int i = 0; i < 10; ++i) q = rotateTowards(q, to, 25);
  EXPECT_TRUE(sameRotation(q, to));
}

}  // namespace
}  // namespace sb
