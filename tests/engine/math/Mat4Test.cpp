#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Math.h"

namespace sb {
namespace {

const Quat kSomeRotation = Quat::euler(25, -70, 140);

TEST(Mat4, LayoutIsColumnMajor) {
  const Mat4 t = Mat4::translate({1, 2, 3});
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t.at(0, 3), 1.0f);
  EXPECT_EQ(t.translation(), (Vec3{1, 2, 3}));
  EXPECT_EQ(t.transpose().at(3, 0), 1.0f);
  EXPECT_TRUE(matNear(t.transpose().transpose(), t, 0));
}

TEST(Mat4, RotateAgreesWithQuaternion) {
  const Quat qs[] = {Quat::identity(),      Quat::euler(0, 90, 0),
                     Quat::euler(90, 0, 0), Quat::euler(0, 0, 90),
                     kSomeRotation,         Quat::angleAxis(200, {1, -2, 0.5f})};
  const Vec3 vs[] = {Vec3::forward(), Vec3::up(), Vec3::right(), {1, -2, 3}};
  for (const Quat& q : qs) {
    const Mat4 r = Mat4::rotate(q);
    for (const Vec3& v : vs) {
      EXPECT_TRUE(vecNear(r.transformDirection(v), q * v, 1e-5f)) << q << " " << v;
      EXPECT_TRUE(vecNear(r.transformPoint(v), q * v, 1e-5f)) << q << " " << v;
    }
  }
}

TEST(Mat4, ProductAppliesRightOperandFirst) {
  const Mat4 t = Mat4::translate({10, 0, 0});
  const Mat4 r = Mat4::rotate(Quat::euler(0, 90, 0));
  // Rotate forward to right, then move: (11, 0, 0).
  EXPECT_TRUE(vecNear((t * r).transformPoint(Vec3::forward()), {11, 0, 0}, 1e-5f));
  // Move first, then rotate the moved point (10, 0, 1) about the origin.
  EXPECT_TRUE(vecNear((r * t).transformPoint(Vec3::forward()), {1, 0, -10}, 1e-5f));
  const Vec4 v = (t * r) * Vec4(Vec3::forward(), 1.0f);
  EXPECT_TRUE(vecNear(v.xyz(), {11, 0, 0}, 1e-5f));
  EXPECT_EQ(v.w, 1.0f);
}

TEST(Mat4, TrsIsTranslateRotateScale) {
  const Vec3 t{4, -5, 6}, s{2, 3, 0.5f};
  const Mat4 m = Mat4::trs(t, kSomeRotation, s);
  EXPECT_TRUE(matNear(m, Mat4::translate(t) * Mat4::rotate(kSomeRotation) * Mat4::scale(s), 1e-5f));
  const Vec3 p{1, 2, 3};
  EXPECT_TRUE(vecNear(m.transformPoint(p), t + kSomeRotation * scale(s, p), 1e-5f));
}

TEST(Mat4, InverseOfTrsGivesIdentity) {
  struct Case {
    Vec3 t;
    Quat r;
    Vec3 s;
    float tol;
  };
  const Case cases[] = {
      {{0, 0, 0}, Quat::identity(), {1, 1, 1}, 1e-6f},
      {{4, -5, 6}, kSomeRotation, {2, 3, 0.5f}, 1e-5f},
      {{-100, 20, 3}, Quat::euler(90, 0, 0), {0.01f, 0.01f, 0.01f}, 1e-4f},
      // Far from the origin: not mistaken for singular; floats there resolve
      // about a millimetre, hence the looser tolerance.
      {{5000, -300, 12000}, Quat::euler(10, 200, 5), {1, 1, 1}, 1e-3f},
  };
  for (const auto& c : cases) {
    const Mat4 m = Mat4::trs(c.t, c.r, c.s);
    const Mat4 inv = m.inverse();
    EXPECT_TRUE(matNear(m * inv, Mat4::identity(), c.tol)) << c.t;
    EXPECT_TRUE(matNear(inv * m, Mat4::identity(), c.tol)) << c.t;
  }
}

TEST(Mat4, InverseOfGeneralMatrix) {
  // Not affine: exercises every cofactor.
  Mat4 m;
  const float vals[16] = {2, 1, 0, 1, -1, 3, 2, 0, 0.5f, 0, 1, 4, 1, 2, -3, 1};
  for (int i = 0; i < 16; ++i) m.m[i] = vals[i];
  EXPECT_TRUE(matNear(m * m.inverse(), Mat4::identity(), 1e-5f));
  const Mat4 p = Mat4::perspective(60, 1.5f, 0.1f, 500);
  EXPECT_TRUE(matNear(p * p.inverse(), Mat4::identity(), 1e-4f));
}

TEST(Mat4, InverseOfSingularGivesIdentity) {
  EXPECT_TRUE(matNear(Mat4::scale({1, 0, 1}).inverse(), Mat4::identity(), 0));
  Mat4 zero;
  for (float& v : zero.m) v = 0;
  EXPECT_TRUE(matNear(zero.inverse(), Mat4::identity(), 0));
  // Third column is the sum of the first two, so rank 3; float rounding makes
  // the determinant tiny but not exactly zero.
  Mat4 m = Mat4::trs({1, 2, 3}, kSomeRotation, {1.3f, 0.7f, 1});
  for (int row = 0; row < 4; ++row) m.at(row, 2) = m.at(row, 0) + m.at(row, 1);
  EXPECT_TRUE(matNear(m.inverse(), Mat4::identity(), 0));
}

TEST(Mat4, PointsMoveDirectionsDoNot) {
  const Mat4 m = Mat4::trs({10, 20, 30}, Quat::euler(0, 90, 0), {2, 2, 2});
  EXPECT_TRUE(vecNear(m.transformPoint(Vec3::forward()), {12, 20, 30}, 1e-5f));
  EXPECT_TRUE(vecNear(m.transformDirection(Vec3::forward()), {2, 0, 0}, 1e-5f));
  EXPECT_TRUE(vecNear(m.transformDirection(Vec3::zero()), Vec3::zero(), 0));
}

TEST(Mat4, PerspectiveDepthAndEdges) {
  const float nearZ = 0.3f, farZ = 1000.0f, aspect = 16.0f / 9.0f;
  const Mat4 p = Mat4::perspective(60, aspect, nearZ, farZ);
  EXPECT_NEAR(p.transformPoint({0, 0, nearZ}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.transformPoint({0, 0, farZ}).z, 1.0f, 1e-4f);
  const float mid = p.transformPoint({0, 0, 10}).z;
  EXPECT_GT(mid, -1.0f);
  EXPECT_LT(mid, 1.0f);
  // Clip w is the view depth, positive in front of the camera.
  EXPECT_FLOAT_EQ((p * Vec4(0, 0, 5, 1)).w, 5.0f);
  // The top edge of the frustum at 30 degrees above the axis maps to y = 1,
  // the right edge (widened by the aspect) to x = 1; +X stays right.
  const float z = 7.0f, halfH = z * std::tan(30.0f * kDeg2Rad);
  EXPECT_TRUE(vecNear(scale(p.transformPoint({0, halfH, z}), {1, 1, 0}), {0, 1, 0}, 1e-5f));
  EXPECT_TRUE(
      vecNear(scale(p.transformPoint({halfH * aspect, 0, z}), {1, 1, 0}), {1, 0, 0}, 1e-5f));
  // Nonsense parameters do not produce infinities.
  EXPECT_TRUE(matNear(Mat4::perspective(60, 0, 0.3f, 100), Mat4::identity(), 0));
  EXPECT_TRUE(matNear(Mat4::perspective(60, 1, 5, 5), Mat4::identity(), 0));
  EXPECT_TRUE(matNear(Mat4::perspective(0, 1, 0.3f, 100), Mat4::identity(), 0));
}

TEST(Mat4, OrthoMapsBoxToClipCube) {
  const Mat4 o = Mat4::ortho(-4, 4, -3, 3, 1, 11);
  EXPECT_TRUE(vecNear(o.transformPoint({-4, -3, 1}), {-1, -1, -1}, 1e-6f));
  EXPECT_TRUE(vecNear(o.transformPoint({4, 3, 11}), {1, 1, 1}, 1e-6f));
  EXPECT_TRUE(vecNear(o.transformPoint({0, 0, 6}), {0, 0, 0}, 1e-6f));
  EXPECT_TRUE(matNear(Mat4::ortho(1, 1, -3, 3, 1, 11), Mat4::identity(), 0));
}

TEST(Mat4, LookAtPutsTargetOnPositiveZ) {
  const Vec3 eye{3, 4, -5}, target{-2, 1, 7};
  const Mat4 view = Mat4::lookAt(eye, target, Vec3::up());
  EXPECT_TRUE(vecNear(view.transformPoint(eye), Vec3::zero(), 1e-5f));
  EXPECT_TRUE(vecNear(view.transformPoint(target), {0, 0, distance(eye, target)}, 1e-4f));
  // It is the inverse of placing a camera object there.
  const Mat4 camToWorld = Mat4::trs(eye, Quat::lookRotation(target - eye), Vec3::one());
  EXPECT_TRUE(matNear(view, camToWorld.inverse(), 1e-5f));
  // World up stays up on screen; a point to the camera's right is at +X.
  const Mat4 simple = Mat4::lookAt({0, 0, -10}, Vec3::zero(), Vec3::up());
  EXPECT_TRUE(vecNear(simple.transformPoint({1, 2, 0}), {1, 2, 10}, 1e-5f));
  const Mat4 fromSide = Mat4::lookAt({-10, 0, 0}, Vec3::zero(), Vec3::up());
  EXPECT_TRUE(vecNear(fromSide.transformPoint({0, 0, -1}), {1, 0, 10}, 1e-5f));
  // The whole pipeline: the target lands in the middle of the screen.
  const Mat4 vp = Mat4::perspective(60, 1.5f, 0.1f, 100) * view;
  const Vec3 ndc = vp.transformPoint(target);
  EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
}

}  // namespace
}  // namespace sb
