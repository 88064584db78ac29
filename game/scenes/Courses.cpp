#include "game/scenes/Courses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/scenes/CoursePieces.h"

namespace seabed::courses {

namespace {

using sb::Vec3;

// Heights of the road's centre line, metres.
constexpr float kUnder = kSeabed + 0.6f;  // the road along the sea floor

// One stretch of road: its length along the ground, how far it turns (degrees,
// positive to the right) and the height it ends at; the height eases in and out.
struct Stretch {
  float length;
  float turn;
  float endHeight;
};

struct Layout {
  float width;     // metres
  float startYaw;  // degrees
  float startHeight;
  std::vector<Stretch> road;
  std::vector<float> rings;  // distances from the start where rings stand
};

// The first set: each level longer, steeper, narrower and wetter than the last
// (ramps into the sea from about 14 degrees on level 0 to about 21 on level 4).
const std::vector<Layout>& cityLayouts() {
  // clang-format off
  static const std::vector<Layout> layouts = {
      {14, 0, 2,
       {{20, 0, 2}, {30, 0, 2}, {40, 20, 2}, {70, 0, kUnder}, {40, -20, kUnder},
        {70, 0, 2}, {20, 0, 2}, {30, 0, 2}},
       {35, 50, 65}},
      {13, 30, 2,
       {{20, 0, 2}, {50, -35, 2}, {65, 0, kUnder}, {50, 40, kUnder}, {60, 0, kUnder},
        {40, -30, kUnder}, {75, 0, 3}, {60, 25, 3}, {50, 0, 3}, {30, 0, 3}},
       {}},
      {12, 90, 2,
       {{20, 0, 2}, {40, 0, 2}, {60, 45, 2}, {60, 0, kUnder}, {60, -45, kUnder},
        {70, 0, 1}, {40, 30, 1}, {55, 0, kUnder}, {50, 50, kUnder}, {70, 0, 2}, {30, 0, 2}},
       {50, 80, 110, 140}},
      {11, -45, 3,
       {{20, 0, 3}, {50, 60, 3}, {55, 0, kUnder}, {40, -70, kUnder}, {60, 0, kUnder},
        {40, 70, kUnder}, {60, 0, kUnder}, {50, -40, kUnder}, {70, 0, 4}, {40, -60, 4},
        {50, 0, 4}, {40, 40, 4}, {30, 0, 4}},
       {}},
      {10, 180, 3,
       {{20, 0, 3}, {40, -50, 3}, {50, 0, kUnder}, {50, 80, kUnder}, {70, 0, kUnder},
        {50, -80, kUnder}, {65, 0, 2}, {40, 60, 2}, {55, 0, kUnder}, {60, -60, kUnder},
        {40, 0, kUnder}, {70, 0, 4}, {40, 30, 4}, {30, 0, 4}},
       {}},
  };
  // clang-format on
  return layouts;
}

// The second set runs the same kinds of course the other way round, a little
// higher above the sea and a metre wider.
const std::vector<Layout>& seaRunLayouts() {
  static const std::vector<Layout> layouts = [] {
    std::vector<Layout> out;
    for (const Layout& l : cityLayouts()) {
      Layout m = l;
      m.width += 1;
      m.startYaw = -l.startYaw + 15;
      m.startHeight += 1;
      for (Stretch& s : m.road) {
        s.turn = -s.turn;
        if (s.endHeight > 0) s.endHeight += 1;
      }
      out.push_back(m);
    }
    return out;
  }();
  return layouts;
}

const Layout* layoutOf(int set, int level) {
  const std::vector<Layout>* all = set == kCitySet     ? &cityLayouts()
                                   : set == kSeaRunSet ? &seaRunLayouts()
                                                       : nullptr;
  if (!all || level < 0 || level >= static_cast<int>(all->size())) return nullptr;
  return &(*all)[static_cast<size_t>(level)];
}

// The centre line sampled about every kStep metres.
constexpr float kStep = 5;

std::vector<RoadPoint> sample(const Layout& l) {
  std::vector<RoadPoint> pts;
  RoadPoint p{{0, l.startHeight, 0}, l.startYaw, 0};
  pts.push_back(p);
  for (const Stretch& s : l.road) {
    int n = std::max(1, static_cast<int>(std::ceil(s.length / kStep)));
    float h0 = p.pos.y;
    float ds = s.length / static_cast<float>(n);
    for (int i = 1; i <= n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(n);
      float yawMid = p.yaw + 0.5f * s.turn / static_cast<float>(n);
      p.pos.x += std::sin(yawMid * sb::kDeg2Rad) * ds;
      p.pos.z += std::cos(yawMid * sb::kDeg2Rad) * ds;
      p.pos.y = h0 + (s.endHeight - h0) * (1 - std::cos(sb::kPi * t)) * 0.5f;
      p.yaw += s.turn / static_cast<float>(n);
      p.dist += ds;
      pts.push_back(p);
    }
  }
  return pts;
}

float lengthOf(const Layout& l) {
  float d = 0;
  for (const Stretch& s : l.road) d += s.length;
  return d;
}

// What a decent driver beats with a margin: about 32 km/h on average, plus 15 s.
float limitFor(const Layout& l) {
  return std::round(lengthOf(l) / 9.0f + 15.0f);
}

}  // namespace

int levelCount(int set) {
  if (set == kCitySet) return static_cast<int>(cityLayouts().size());
  if (set == kSeaRunSet) return static_cast<int>(seaRunLayouts().size());
  return 0;
}

float timeLimit(int set, int level) {
  const Layout* l = layoutOf(set, level);
  return l ? limitFor(*l) : 0.0f;
}

Course buildLevel(int set, int level) {
  const Layout* l = layoutOf(set, level);
  if (!l) {
    sb::logLine("no course for set " + std::to_string(set) + " level " + std::to_string(level));
    return {};
  }
  std::vector<RoadPoint> pts = sample(*l);
  PieceBuilder b(sb::Object::create(levelRootName(level)), l->width, set);

  for (size_t i = 0; i + 1 < pts.size(); ++i) b.roadPiece(pts[i], pts[i + 1], static_cast<int>(i));
  for (size_t i = 0; i + 3 < pts.size(); i += 3) b.seaBeside(pts[i], pts[i + 3]);
  b.seaAtEnds(pts.front(), pts.back());
  b.seaAndSeabed(pts);

  // The finish stands 12 m before the road's end, on its last flat run.
  float finishDist = pts.back().dist - 12;
  RoadPoint finish = pointAt(pts, finishDist);
  b.finish(finish);
  b.startPoint(level, pointAt(pts, 8));

  Course c;
  c.root = b.root();
  c.timeLimit = limitFor(*l);
  for (float d : l->rings) b.ring(c.ringCount++, pointAt(pts, d));

  // Waypoints every 10 m to just past the finish, so a car driven through them
  // meets the finish block head on.
  for (float d = 0; d < finishDist; d += 10) b.waypoint(c.waypointCount++, pointAt(pts, d));
  b.waypoint(c.waypointCount++, pointAt(pts, finishDist + 4));
  return c;
}

}  // namespace seabed::courses
