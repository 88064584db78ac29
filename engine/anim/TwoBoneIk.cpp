// The two-bone solver: law of cosines in the plane of shoulder, goal and elbow.
#include <algorithm>
#include <cmath>

#include "engine/anim/Anim.h"

namespace sb::anim {

namespace {

constexpr float kTiny = 1e-6f;

// Any unit vector at right angles to d.
Vec3 anyPerpendicular(Vec3 d) {
  Vec3 p = cross(d, Vec3::up());
  if (p.sqrLength() < kTiny) p = cross(d, Vec3::right());
  return p.normalized();
}

// The part of v at right angles to the unit vector d, or zero.
Vec3 across(Vec3 v, Vec3 d) {
  return v - d * dot(v, d);
}

}  // namespace

bool solveTwoBone(const Limb& limb, const LimbGoal& goal) {
  if (!limb.upper.alive() || !limb.lower.alive() || !limb.end.alive()) return false;
  Transform up = limb.upper.transform(), lo = limb.lower.transform(), end = limb.end.transform();
  const Vec3 a = up.position(), b = lo.position(), c = end.position();
  const float l1 = distance(a, b), l2 = distance(b, c);
  if (l1 < kTiny || l2 < kTiny) return false;

  const float wp = clamp01(goal.positionWeight);
  if (wp > 0) {
    const Vec3 target = lerp(c, goal.position, wp);
    Vec3 toTarget = target - a;
    const float len = toTarget.length();
    if (len > kTiny) {
      const Vec3 dir = toTarget / len;
      // Out of reach: straighten along the line; too close: fold as far as it goes.
      const float d = std::clamp(len, std::abs(l1 - l2) + 1e-4f, l1 + l2);
      // The side the elbow bends to: where it is now, pulled towards the hint.
      Vec3 bend = across(b - a, dir);
      bend = bend.sqrLength() > kTiny ? bend.normalized() : anyPerpendicular(dir);
      const float wh = clamp01(goal.hintWeight);
      if (wh > 0) {
        Vec3 h = across(goal.hint - a, dir);
        if (h.sqrLength() > kTiny) {
          Vec3 mixed = lerp(bend, h.normalized(), wh);
          if (mixed.sqrLength() > kTiny) bend = mixed.normalized();
        }
      }
      const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
      const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
      const Vec3 elbow = a + dir * (l1 * cosA) + bend * (l1 * sinA);
      up.setRotation(Quat::fromToRotation(b - a, elbow - a) * up.rotation());
      const Vec3 wrist = end.position(), e = lo.position();
      const Vec3 reach = a + dir * d;
      lo.setRotation(Quat::fromToRotation(wrist - e, reach - e) * lo.rotation());
    }
  }
  const float wr = clamp01(goal.rotationWeight);
  if (wr > 0) end.setRotation(slerp(end.rotation(), goal.rotation, wr));
  return true;
}

}  // namespace sb::anim
