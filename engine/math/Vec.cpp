// Vector and colour operations.
#include "engine/math/Math.h"

namespace sb {

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = d.length();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d * (maxDelta / dist);
}

float angle(Vec3 a, Vec3 b) {
  // atan2 of |a x b| and a.b stays accurate for tiny and near-straight angles,
  // where acos of the cosine would lose most of its digits.
  const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  const double s = std::sqrt(cx * cx + cy * cy + cz * cz);
  const double c = ax * bx + ay * by + az * bz;
  if (s == 0.0 && c == 0.0) return 0.0f;  // a zero vector has no direction
  return static_cast<float>(std::atan2(s, c) * (180.0 / 3.14159265358979323846));
}

Vec3 project(Vec3 v, Vec3 onNormal) {
  const float sqr = onNormal.sqrLength();
  if (sqr < kEpsilon * kEpsilon) return Vec3::zero();
  return onNormal * (dot(v, onNormal) / sqr);
}

Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
  return v - project(v, planeNormal);
}

Color lerp(Color a, Color b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace sb
