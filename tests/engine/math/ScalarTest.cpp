/*
 * Checks the engine's scalar helpers: clamping, interpolation, angle wrapping, rounding, and
 * stepping or easing towards a target. Plain functions are checked call by call or through tables
 * of inputs and expected results. Most smoothDamp tests loop instead, feeding each result back in
 * together with a velocity that the call reads and updates, so the same velocity variable has to
 * live across the steps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/Math.h"

namespace sb {
namespace {

TEST(Scalar, ClampAndClamp01) {
  EXPECT_EQ(clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(clamp(1.5f, 0.0f, 3.0f), 1.5f);
  EXPECT_EQ(clamp(7, 1, 4), 4);
  EXPECT_EQ(clamp(-7, 1, 4), 1);
  EXPECT_EQ(clamp(2, 1, 4), 2);
  EXPECT_EQ(clamp01(-0.5f), 0.0f);
  EXPECT_EQ(clamp01(1.5f), 1.0f);
  EXPECT_EQ(clamp01(0.25f), 0.25f);
}

TEST(Scalar, LerpAndInverseLerpClampTheFraction) {
  EXPECT_FLOAT_EQ(lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(lerp(10.0f, 20.0f, 2.0f), 20.0f);
  EXPECT_FLOAT_EQ(lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_FLOAT_EQ(inverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
  EXPECT_FLOAT_EQ(inverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  EXPECT_FLOAT_EQ(inverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
  // An empty range would mean dividing by zero, so the answer is fixed at 0.
  EXPECT_EQ(inverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
}

// Shared by two tables: from, to and difference for deltaAngle, but value, length and remainder
// for repeat.
struct AngleCase {
  float a, b, expected;
};

TEST(Scalar, DeltaAngleIsShortestSignedInHalfOpenRange) {
  // The range is (-180, 180], so a half turn is +180 either way, even from 0 to -180, while 181
  // becomes -179. Whole turns drop out: 720 to 30 gives 30.
  const AngleCase cases[] = {
      {0, 90, 90},    {90, 0, -90},   {350, 10, 20}, {10, 350, -20},   {0, 180, 180},
      {180, 0, 180},  {0, -180, 180}, {0, 540, 180}, {720, 30, 30},    {-30, 30, 60},
      {0, 181, -179}, {0, 179, 179},  {45, 45, 0},   {1080, -1080, 0}, {-170, 170, -20},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(deltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
  }
}

TEST(Scalar, RepeatWrapsIntoHalfOpenRange) {
  // Unlike fmod, the result is not negative for a negative input: -10 with length 360 gives 350. A
  // length of 0 gives 0 instead of NaN.
  const AngleCase cases[] = {
      // t, length, expected
      {370, 360, 10},  {-10, 360, 350},  {360, 360, 0}, {0, 360, 0},  {725, 360, 5},
      {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {-4, 2, 0},    {1.0f, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(repeat(c.a, c.b), c.expected, 1e-4f) << c.a << " mod " << c.b;
  }
  // A hair below zero must not come back as the length itself.
  const float r = repeat(-1e-7f, 360.0f);
  // Floats near 360 are about 3e-5 apart, so simply adding 360 to -1e-7 rounds to exactly 360,
  // which is outside the range.
  EXPECT_GE(r, 0.0f);
  EXPECT_LT(r, 360.0f);
}

TEST(Scalar, LerpAngleGoesTheShortWay) {
  struct Case {
    float a, b, t, expected;
  };
  // The result is not wrapped: 350 to 10 has a delta of 20, so halfway is 360 and the clamped end
  // is 370. From 0 to 270 the delta is -90, so halfway is -45.
  const Case cases[] = {
      {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0},   {0, 90, 0.5f, 45},
      {0, 270, 0.5f, -45},  {350, 10, 2.0f, 370}, {350, 10, -1.0f, 350},
  };
  for (const auto& c : cases) {
    const float got = lerpAngle(c.a, c.b, c.t);
    EXPECT_NEAR(got, c.expected, 1e-4f) << c.a << " " << c.b << " " << c.t;
  }
}

TEST(Scalar, PingPongBouncesBetweenZeroAndLength) {
  EXPECT_NEAR(pingPong(0.5f, 2), 0.5f, 1e-6f);
  EXPECT_NEAR(pingPong(3.0f, 2), 1.0f, 1e-6f);
  EXPECT_NEAR(pingPong(4.0f, 2), 0.0f, 1e-6f);
  EXPECT_NEAR(pingPong(2.0f, 2), 2.0f, 1e-6f);
  EXPECT_NEAR(pingPong(5.5f, 2), 1.5f, 1e-6f);
}

TEST(Scalar, SignTreatsZeroAsPositive) {
  EXPECT_EQ(sign(0.0f), 1.0f);
  EXPECT_EQ(sign(3.0f), 1.0f);
  EXPECT_EQ(sign(-0.001f), -1.0f);
}

TEST(Scalar, RoundHalfEvenTable) {
  // Ties go to the even neighbour. 0.49999997f is the largest float below 0.5; adding 0.5 to it in
  // float rounds to 1, so flooring that sum would give 1 and not 0.
  const std::pair<float, float> cases[] = {
      {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0},        {1.5f, 2},    {-0.5f, 0},
      {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {7.0f, 7},   {0.49999997f, 0}, {1e8f, 1e8f}, {-1.4f, -1},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(roundHalfEven(in), out) << in;
  EXPECT_EQ(roundToInt(2.5f), 2);
  EXPECT_EQ(roundToInt(-3.5f), -4);
  // Out of range values saturate instead of overflowing.
  EXPECT_EQ(roundToInt(1e20f), INT_MAX);
  EXPECT_EQ(roundToInt(-1e20f), INT_MIN);
  // Converting NaN or an out of range float straight to int is undefined in C++, so these inputs
  // need fixed answers.
  EXPECT_EQ(roundToInt(NAN), 0);
}

TEST(Scalar, MoveTowardsStepsAndNeverOvershoots) {
  EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(moveTowards(10.0f, 0.0f, 3.0f), 7.0f);
  EXPECT_FLOAT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_FLOAT_EQ(moveTowards(11.0f, 10.0f, 3.0f), 10.0f);
  float v = 0.0f;
  for (int i = 0; i < 10; ++i) v = moveTowards(v, 1.0f, 0.3f);
  EXPECT_EQ(v, 1.0f);
}

TEST(Scalar, SmoothDampConvergesWithoutOvershoot) {
  float x = 0.0f, vel = 0.0f;
  float prev = x;
  for (int i = 0; i < 600; ++i) {
    x = smoothDamp(x, 10.0f, vel, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(x, 10.0f) << "step " << i;
    ASSERT_GE(x, prev) << "step " << i;  // monotone approach from below
    prev = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_NEAR(vel, 0.0f, 1e-2f);
}

TEST(Scalar, SmoothDampFirstStepMatchesSpringFormula) {
  // omega = 2/0.5 = 4, x = 4*0.1 = 0.4, decay = 1/(1 + 0.4 + 0.48*0.16 + 0.235*0.064)
  // change = -10, temp = (0 + 4*-10)*0.1 = -4, velocity = (0 - 4*-4)*decay = 16*decay,
  // output = 10 + (-10 - 4)*decay.
  const float decay = 1.0f / (1.0f + 0.4f + 0.48f * 0.16f + 0.235f * 0.064f);
  float vel = 0.0f;
  const float out = smoothDamp(0.0f, 10.0f, vel, 0.5f, 0.1f);
  EXPECT_NEAR(out, 10.0f - 14.0f * decay, 1e-5f);
  EXPECT_NEAR(vel, 16.0f * decay, 1e-5f);
}

TEST(Scalar, SmoothDampVelocityCarriesMomentumAndClampsAtTarget) {
  // Rushing at the target from just short of it lands on it and stops there.
  float vel = 100.0f;
  const float out = smoothDamp(9.9f, 10.0f, vel, 0.3f, 0.1f);
  EXPECT_EQ(out, 10.0f);
  EXPECT_EQ(vel, 0.0f);
  // Moving away from the target: momentum first carries it further away.
  vel = -20.0f;
  const float away = smoothDamp(0.0f, 10.0f, vel, 1.0f, 0.02f);
  EXPECT_LT(away, 0.0f);
  EXPECT_GT(vel, -20.0f);  // but it is braking
}

TEST(Scalar, SmoothDampRespectsMaxSpeed) {
  float x = 0.0f, vel = 0.0f;
  const float dt = 0.05f;
  // At 5 units a second, 100 steps of 0.05 s cover at most about 25 of the 1000 units, so the
  // target stays far off for the whole loop.
  for (int i = 0; i < 100; ++i) {
    const float before = x;
    x = smoothDamp(x, 1000.0f, vel, 0.2f, dt, 5.0f);
    ASSERT_LE((x - before) / dt, 5.0f + 1e-3f) << "step " << i;
  }
  EXPECT_GT(x, 0.0f);
}

TEST(Scalar, SmoothDampWithNoElapsedTimeChangesNothing) {
  float vel = 0.0f;
  EXPECT_EQ(smoothDamp(10.0f, 10.0f, vel, 0.3f, 0.0f), 10.0f);
  // With dt at 0, a velocity worked out as step over time would be 0 / 0, and a NaN left in vel
  // would spoil later calls.
  EXPECT_FALSE(std::isnan(vel));
  EXPECT_EQ(vel, 0.0f);
  vel = 3.0f;
  EXPECT_EQ(smoothDamp(4.0f, 10.0f, vel, 0.3f, 0.0f), 4.0f);
  EXPECT_EQ(vel, 3.0f);
}

TEST(Scalar, SmoothDampAngleCrossesZeroTheShortWay) {
  float a = 350.0f, vel = 0.0f;
  a = smoothDampAngle(a, 10.0f, vel, 0.3f, 0.05f);
  EXPECT_GT(a, 350.0f);  // heading up through 360, not down through 180
  for (int i = 0; i < 400; ++i) a = smoothDampAngle(a, 10.0f, vel, 0.3f, 0.05f);
  // Compared through deltaAngle because a can settle near 370, which is the same heading as 10.
  EXPECT_NEAR(deltaAngle(a, 10.0f), 0.0f, 1e-3f);
}

TEST(Scalar, SmoothDampVec3ConvergesAlongTheLine) {
  Vec3 p{0, 0, 0}, vel{};
  const Vec3 target{3, -4, 12};
  for (int i = 0; i < 600; ++i) {
    p = smoothDamp(p, target, vel, 0.25f, 1.0f / 60.0f);
    // The target is 13 from the origin, since 9 + 16 + 144 = 169, so a larger distance means
    // overshoot.
    ASSERT_LE(distance(p, Vec3{}), 13.0f + 1e-4f) << "overshot at step " << i;
    // Starting at rest, it stays on the straight line to the target.
    ASSERT_NEAR(cross(p, target).length(), 0.0f, 1e-3f);
  }
  EXPECT_NEAR(distance(p, target), 0.0f, 1e-3f);
  // Max speed caps the length of the step, not each axis.
  p = Vec3{};
  vel = Vec3{};
  const Vec3 next = smoothDamp(p, Vec3{100, 100, 0}, vel, 0.2f, 0.1f, 1.0f);
  // Capping each axis at 1 would let this diagonal move at 1.41.
  EXPECT_LE(next.length() / 0.1f, 1.0f + 1e-4f);
}

TEST(Scalar, Approximately) {
  EXPECT_TRUE(approximately(1.0f, 1.0f + 5e-6f));
  EXPECT_FALSE(approximately(1.0f, 1.001f));
  EXPECT_TRUE(approximately(1.0f, 1.001f, 0.01f));
}

}  // namespace
}  // namespace sb
