// Quaternions. The rotation formulas are the usual ones; with X right, Y up and
// Z forward in a left-handed frame they give: +yaw turns forward towards right,
// +pitch tips forward down, +roll turns right towards up.
#include "engine/math/Math.h"

namespace sb {
namespace {

constexpr double kPiD = 3.14159265358979323846;

struct DQuat {
  double x, y, z, w;
};

// Unit quaternion; a zero one becomes the identity.
DQuat normalizedD(DQuat q) {
  const double len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (len < 1e-12) return {0, 0, 0, 1};
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

DQuat normalizedD(Quat q) {
  return normalizedD(DQuat{q.x, q.y, q.z, q.w});
}

Quat toQuat(DQuat q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}

// Quaternion for an orthonormal basis given by its columns (right, up, forward).
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
  const double m00 = r.x, m01 = u.x, m02 = f.x;
  const double m10 = r.y, m11 = u.y, m12 = f.y;
  const double m20 = r.z, m21 = u.z, m22 = f.z;
  const double trace = m00 + m11 + m22;
  DQuat q;
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  return toQuat(normalizedD(q));
}

// Some unit vector perpendicular to the unit vector v.
Vec3 anyPerpendicular(Vec3 v) {
  const Vec3 other = std::fabs(v.x) < 0.9f ? Vec3::right() : Vec3::up();
  return cross(v, other).normalized();
}

// Degrees wrapped into [0, 360) after rounding to float.
float wrap360(double deg) {
  float f = static_cast<float>(std::fmod(deg, 360.0));
  if (f < 0.0f) f += 360.0f;
  if (f >= 360.0f) f -= 360.0f;
  return f;
}

}  // namespace

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  const double hx = xDeg * (kPiD / 360.0), hy = yDeg * (kPiD / 360.0), hz = zDeg * (kPiD / 360.0);
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // Expanded product qy * qx * qz.
  return toQuat({cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                 cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz});
}

Quat Quat::angleAxis(float angleDeg, Vec3 axis) {
  const double ax = axis.x, ay = axis.y, az = axis.z;
  const double len = std::sqrt(ax * ax + ay * ay + az * az);
  if (len < 1e-12) return identity();
  const double half = angleDeg * (kPiD / 360.0);
  const double s = std::sin(half) / len;
  return toQuat({ax * s, ay * s, az * s, std::cos(half)});
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.normalized();
  if (f == Vec3::zero()) return identity();
  const Vec3 r = cross(up, f).normalized();
  // Up along forward (or zero) leaves the roll open: take the shortest turn
  // from +Z instead, which is what a camera pointed straight up or down wants.
  if (r == Vec3::zero()) return fromToRotation(Vec3::forward(), f);
  return fromBasis(r, cross(f, r), f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  if (from.length() < 1e-5f || to.length() < 1e-5f) return identity();
  double ax = from.x, ay = from.y, az = from.z, bx = to.x, by = to.y, bz = to.z;
  const double la = std::sqrt(ax * ax + ay * ay + az * az);
  const double lb = std::sqrt(bx * bx + by * by + bz * bz);
  ax /= la;
  ay /= la;
  az /= la;
  bx /= lb;
  by /= lb;
  bz /= lb;
  const double d = ax * bx + ay * by + az * bz;
  if (1.0 + d < 1e-12) {  // opposite: half a turn about any perpendicular axis
    const Vec3 axis = anyPerpendicular(from.normalized());
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  return toQuat(
      normalizedD(DQuat{ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx, 1.0 + d}));
}

Vec3 Quat::eulerAngles() const {
  // Worked in double so that near-vertical pitch still decomposes cleanly.
  // R = Ry * Rx * Rz gives R12 = -sin(x), R10 = cos(x) sin(z), R11 = cos(x) cos(z),
  // R02 = sin(y) cos(x), R22 = cos(y) cos(x).
  const DQuat q = normalizedD(*this);
  const double r10 = 2.0 * (q.x * q.y + q.w * q.z);
  const double r11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
  const double r12 = 2.0 * (q.y * q.z - q.w * q.x);
  const double r02 = 2.0 * (q.x * q.z + q.w * q.y);
  const double r22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
  const double cosX = std::sqrt(r10 * r10 + r11 * r11);
  const double x = std::atan2(-r12, cosX);
  double y = 0.0, z = 0.0;
  if (cosX > 1e-9) {
    z = std::atan2(r10, r11);
    y = std::atan2(r02, r22);
  } else {
    // Pitch is straight up or down: yaw and roll turn about the same axis, so
    // put it all in yaw. Then R00 = cos(y) and R20 = -sin(y).
    const double r00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double r20 = 2.0 * (q.x * q.z - q.w * q.y);
    y = std::atan2(-r20, r00);
  }
  const double toDeg = 180.0 / kPiD;
  return {wrap360(x * toDeg), wrap360(y * toDeg), wrap360(z * toDeg)};
}

Quat Quat::inverse() const {
  const Quat n = normalized();
  return {-n.x, -n.y, -n.z, n.w};
}

Quat Quat::normalized() const {
  return toQuat(normalizedD(*this));
}

float angle(Quat a, Quat b) {
  const DQuat p = normalizedD(a), q = normalizedD(b);
  const double d = std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w);
  if (d >= 1.0) return 0.0f;
  return static_cast<float>(2.0 * std::acos(d) * (180.0 / kPiD));
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  const DQuat p = normalizedD(a);
  DQuat q = normalizedD(b);
  double d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
  if (d < 0.0) {
    q = {-q.x, -q.y, -q.z, -q.w};
    d = -d;
  }
  double wa = 1.0 - t, wb = t;
  if (d < 0.9999) {  // close rotations fall back to a straight blend
    const double theta = std::acos(d);
    const double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  const DQuat r{p.x * wa + q.x * wb, p.y * wa + q.y * wb, p.z * wa + q.z * wb, p.w * wa + q.w * wb};
  return toQuat(normalizedD(r));
}

Quat nlerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  const Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
  return r.normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  const float total = angle(from, to);
  if (total == 0.0f || maxDegrees >= total) return to.normalized();
  return slerp(from, to, maxDegrees / total);
}

}  // namespace sb
