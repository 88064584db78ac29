#include "game/session/CourseRoute.h"

#include <algorithm>
#include <cmath>

#include "game/state/Identifiers.h"

namespace seabed {

namespace {

float flat(sb::Vec3 a, sb::Vec3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// Metres: a point this far from the segments round the hint is looked for anywhere.
constexpr float kLost = 12;
constexpr int kWindow = 3;  // segments either side of the hint

}  // namespace

CourseRoute::CourseRoute(sb::Object levelRoot) {
  if (!levelRoot) return;
  std::vector<sb::Vec3> pts;
  for (int i = 0;; ++i) {
    sb::Object w = levelRoot.findChild(ids::waypointName(i));
    if (!w) break;
    pts.push_back(w.transform().position());
  }
  *this = CourseRoute(std::move(pts));
}

CourseRoute::CourseRoute(std::vector<sb::Vec3> points) : points_(std::move(points)) {
  dist_.reserve(points_.size());
  for (size_t i = 0; i < points_.size(); ++i)
    dist_.push_back(i == 0 ? 0 : dist_.back() + flat(points_[i - 1], points_[i]));
}

float CourseRoute::onSegment(size_t i, sb::Vec3 p, float& distance) const {
  const sb::Vec3 a = points_[i], b = points_[i + 1];
  const float len = std::max(1e-3f, flat(a, b));
  float t = ((p.x - a.x) * (b.x - a.x) + (p.z - a.z) * (b.z - a.z)) / (len * len);
  const bool first = i == 0, last = i + 2 == points_.size();
  t = std::clamp(t, first ? -1e6f : 0.0f, last ? 1e6f : 1.0f);
  const sb::Vec3 on = a + (b - a) * t;
  distance = sb::distance(p, on);
  return dist_[i] + t * len;
}

float CourseRoute::progress(sb::Vec3 p, int& hint) const {
  if (empty()) return 0;
  const int segments = static_cast<int>(points_.size()) - 1;
  auto search = [&](int from, int to, float& bestDistance) {
    float best = 0;
    bestDistance = -1;
    for (int i = from; i <= to; ++i) {
      float d = 0;
      const float along = onSegment(static_cast<size_t>(i), p, d);
      if (bestDistance >= 0 && d >= bestDistance) continue;
      bestDistance = d;
      best = along;
      hint = i;
    }
    return best;
  };
  hint = std::clamp(hint, 0, segments - 1);
  float d = 0;
  float along = search(std::max(0, hint - kWindow), std::min(segments - 1, hint + kWindow), d);
  if (d > kLost) along = search(0, segments - 1, d);
  return along;
}

uint32_t CourseRoute::fingerprint() const {
  // FNV-1a over the waypoints in centimetres.
  uint32_t h = 2166136261u;
  auto mix = [&h](int32_t v) {
    for (int k = 0; k < 4; ++k) {
      h ^= static_cast<uint32_t>(v >> (8 * k)) & 0xffu;
      h *= 16777619u;
    }
  };
  mix(static_cast<int32_t>(points_.size()));
  for (const sb::Vec3& q : points_) {
    mix(static_cast<int32_t>(std::lround(q.x * 100)));
    mix(static_cast<int32_t>(std::lround(q.y * 100)));
    mix(static_cast<int32_t>(std::lround(q.z * 100)));
  }
  return h;
}

}  // namespace seabed
