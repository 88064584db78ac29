// 4x4 matrices, column-major, acting on column vectors.
#include "engine/math/Math.h"

namespace sb {
namespace {

Mat4 zeroMatrix() {
  Mat4 r;
  for (float& v : r.m) v = 0.0f;
  return r;
}

// How far from singular a matrix is, independent of the scale of its rows and
// columns: |det| over the product of row norms and the column norms of the
// row-normalised matrix. Hadamard's inequality bounds it by 1; 0 is singular.
// A large translation does not count against it, unlike a plain |det| test.
double conditionRatio(const double a[4][4], double det) {
  double rowNorm[4];
  double scale = 1.0;
  for (int i = 0; i < 4; ++i) {
    rowNorm[i] =
        std::sqrt(a[i][0] * a[i][0] + a[i][1] * a[i][1] + a[i][2] * a[i][2] + a[i][3] * a[i][3]);
    if (rowNorm[i] == 0.0) return 0.0;
    scale *= rowNorm[i];
  }
  for (int j = 0; j < 4; ++j) {
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
      const double v = a[i][j] / rowNorm[i];
      sum += v * v;
    }
    if (sum == 0.0) return 0.0;
    scale *= std::sqrt(sum);
  }
  return std::fabs(det) / scale;
}

}  // namespace

Mat4 Mat4::translate(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::rotate(Quat q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 r;
  r.at(0, 0) = 1 - 2 * (y * y + z * z);
  r.at(0, 1) = 2 * (x * y - w * z);
  r.at(0, 2) = 2 * (x * z + w * y);
  r.at(1, 0) = 2 * (x * y + w * z);
  r.at(1, 1) = 1 - 2 * (x * x + z * z);
  r.at(1, 2) = 2 * (y * z - w * x);
  r.at(2, 0) = 2 * (x * z - w * y);
  r.at(2, 1) = 2 * (y * z + w * x);
  r.at(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

Mat4 Mat4::scale(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = rotate(q);
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) *= s.x;
    r.at(row, 1) *= s.y;
    r.at(row, 2) *= s.z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float near, float far) {
  if (!(fovYDeg > 0.0f && fovYDeg < 180.0f && aspect > 0.0f && near > 0.0f && far > near)) {
    return identity();
  }
  const float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  Mat4 r = zeroMatrix();
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // Depth: z = near -> -1, z = far -> +1 after dividing by w = z.
  r.at(2, 2) = (far + near) / (far - near);
  r.at(2, 3) = -2.0f * far * near / (far - near);
  r.at(3, 2) = 1.0f;
  return r;
}

Mat4 Mat4::ortho(float left, float right, float bottom, float top, float near, float far) {
  if (left == right || bottom == top || near == far) return identity();
  Mat4 r;
  r.at(0, 0) = 2.0f / (right - left);
  r.at(1, 1) = 2.0f / (top - bottom);
  r.at(2, 2) = 2.0f / (far - near);  // +Z is forward, so no flip
  r.at(0, 3) = -(right + left) / (right - left);
  r.at(1, 3) = -(top + bottom) / (top - bottom);
  r.at(2, 3) = -(far + near) / (far - near);
  return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
  const Quat q = Quat::lookRotation(target - eye, up);
  const Vec3 axes[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
  Mat4 r;
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) = axes[row].x;
    r.at(row, 1) = axes[row].y;
    r.at(row, 2) = axes[row].z;
    r.at(row, 3) = -dot(axes[row], eye);
  }
  return r;
}

Mat4 Mat4::inverse() const {
  double a[4][4];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) a[row][col] = at(row, col);
  }
  // Laplace expansion by 2x2 minors of the top two and bottom two rows.
  const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Below this a float matrix no longer pins down its inverse.
  if (!std::isfinite(det) || !(conditionRatio(a, det) > 1e-6)) return identity();

  const double b[4][4] = {
      {a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3, -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3,
       a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3, -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3},
      {-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1, a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1,
       -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1, a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1},
      {a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0, -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0,
       a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0, -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0},
      {-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0, a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0,
       -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0, a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0}};
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) r.at(row, col) = static_cast<float>(b[row][col] / det);
  }
  return r;
}

Mat4 Mat4::transpose() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) r.at(row, col) = at(col, row);
  }
  return r;
}

}  // namespace sb
