/*
 * Checks vector products, lengths, angles, projections and stepping, then colour blending. Results
 * that should be exact are compared with ==, while vecNear or a tolerance is used where rounding
 * comes in. Zero and tiny vectors recur because they must give a defined result instead of a
 * division by zero.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Math.h"

namespace sb {
namespace {

TEST(Vec, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
  EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
  EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
  EXPECT_EQ(cross(Vec3::up(), Vec3::right()), Vec3::back());
  // This is the usual component formula, for example x = 2*6 - 3*5 = -3; the handedness comes only
  // from how the axes are named.
  EXPECT_TRUE(vecNear(cross({1, 2, 3}, {4, 5, 6}), {-3, 6, -3}, 1e-6f));
}

TEST(Vec, DotScaleDistance) {
  EXPECT_FLOAT_EQ(dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_EQ(scale({1, 2, 3}, {4, -5, 6}), (Vec3{4, -10, 18}));
  EXPECT_FLOAT_EQ(distance({1, 1, 1}, {4, 5, 1}), 5.0f);
}

TEST(Vec, NormalizedKeepsDirectionAndZeroesTinyVectors) {
  EXPECT_TRUE(vecNear(Vec3{3, 0, -4}.normalized(), {0.6f, 0, -0.8f}, 1e-6f));
  EXPECT_FLOAT_EQ(Vec3(1e-3f, 2e-3f, 0).normalized().length(), 1.0f);
  // Length 1e-6 counts as zero, while about 2.2e-3 on the line above still normalizes, so the
  // cutoff lies between them.
  EXPECT_EQ(Vec3(1e-6f, 0, 0).normalized(), Vec3::zero());
  EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
}

TEST(Vec, AngleInDegrees) {
  struct Case {
    Vec3 a, b;
    float deg;
  };
  const Case cases[] = {
      {Vec3::right(), Vec3::up(), 90},      {Vec3::right(), Vec3::left(), 180},
      {Vec3::forward(), Vec3{0, 0, 5}, 0},  {Vec3{1, 0, 0}, Vec3{1, 1, 0}, 45},
      {Vec3{2, 0, 0}, Vec3{-1, 1, 0}, 135}, {Vec3::zero(), Vec3::up(), 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(angle(c.a, c.b), c.deg, 1e-4f) << c.a << " " << c.b;
  // Small angles keep their precision.
  EXPECT_NEAR(angle({1, 0, 0}, {1, 1e-4f, 0}), 1e-4f * kRad2Deg, 1e-7f);
  // Parallel vectors whose float dot slightly exceeds |a||b| still give a number.
  const Vec3 v{0.3f, 0.7f, 0.1f};
  EXPECT_NEAR(angle(v, v * 3.0f), 0.0f, 1e-4f);
}

TEST(Vec, ProjectAndProjectOnPlane) {
  const Vec3 v{3, 4, 5};
  // The direction need not be unit length: the dot is 8 and the squared length 4, so 2 times (0,
  // 2, 0) gives (0, 4, 0).
  EXPECT_TRUE(vecNear(project(v, {0, 2, 0}), {0, 4, 0}, 1e-6f));
  EXPECT_TRUE(vecNear(projectOnPlane(v, {0, 2, 0}), {3, 0, 5}, 1e-6f));
  EXPECT_EQ(project(v, Vec3::zero()), Vec3::zero());
  // With no normal there is nothing to take away, so v returns unchanged.
  EXPECT_EQ(projectOnPlane(v, Vec3::zero()), v);
}

TEST(Vec, LerpClampsAndMoveTowardsStopsOnTarget) {
  EXPECT_EQ(lerp(Vec3{0, 0, 0}, Vec3{10, 20, 30}, 0.5f), (Vec3{5, 10, 15}));
  EXPECT_EQ(lerp(Vec3{0, 0, 0}, Vec3{10, 20, 30}, 3.0f), (Vec3{10, 20, 30}));
  EXPECT_EQ(lerp(Vec3{0, 0, 0}, Vec3{10, 20, 30}, -3.0f), Vec3::zero());
  EXPECT_TRUE(vecNear(moveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), {1.5f, 2, 0}, 1e-6f));
  EXPECT_EQ(moveTowards({0, 0, 0}, {3, 4, 0}, 5.0f), (Vec3{3, 4, 0}));
  EXPECT_EQ(moveTowards({0, 0, 0}, {3, 4, 0}, 50.0f), (Vec3{3, 4, 0}));
  // Distance and step are both zero here, so scaling by step over distance would be 0 / 0.
  EXPECT_EQ(moveTowards({1, 1, 1}, {1, 1, 1}, 0.0f), (Vec3{1, 1, 1}));
}

TEST(Color, LerpClampsAndRgb8Scales) {
  const Color mid = lerp(Color::black(), Color::white(), 0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 1.0f);
  EXPECT_EQ(lerp(Color::red(), Color::blue(), 2.0f), Color::blue());
  EXPECT_EQ(lerp(Color::red(), Color::clear(), -1.0f), Color::red());
  // Channels are divided by 255, so 51 becomes 0.2.
  EXPECT_FLOAT_EQ(Color::rgb8(255, 51, 0).g, 0.2f);
}

}  // namespace
}  // namespace sb
