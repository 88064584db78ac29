// Comparison helpers for the math tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/Math.h"

namespace sb {

inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quat q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

// Checks each axis by itself, so tol bounds a box and not a distance: with tol 1, a gap of (1, 1,
// 1) passes. A NaN gap makes its comparison false and so fails.
inline ::testing::AssertionResult vecNear(Vec3 a, Vec3 b, float tol) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a << " vs " << b << " (tol " << tol << ")";
}

// Same rotation within tolDeg degrees; q and -q are the same rotation. Worked
// out here rather than with the library's own angle().
inline ::testing::AssertionResult sameRotation(Quat a, Quat b, double tolDeg = 1e-3) {
  const double la =
      std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
  const double lb =
      std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
  const double d =
      std::fabs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w) /
      (la * lb);
  // The dot of unit quaternions is the cosine of half the turn, hence the factor 2: identity
  // against a 90 degree yaw gives 0.7071, then 45, then 90. Rounding can push d above 1, where
  // acos returns NaN, so min caps it.
  const double deg = 2.0 * std::acos(std::min(1.0, d)) * 180.0 / 3.14159265358979323846;
  if (deg <= tolDeg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b << " differ by " << deg << " deg";
}

inline ::testing::AssertionResult matNear(const Mat4& a, const Mat4& b, float tol) {
  for (int i = 0; i < 16; ++i) {
    // Written as a negated <= so that NaN fails too. Elements are numbered down the columns: i =
    // 13 prints as row 1, col 3.
    if (!(std::fabs(a.m[i] - b.m[i]) <= tol)) {
      return ::testing::AssertionFailure() << "element " << i << " (row " << i % 4 << ", col "
                                           << i / 4 << "): " << a.m[i] << " vs " << b.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace sb
