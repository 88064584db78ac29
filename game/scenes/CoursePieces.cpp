#include "game/scenes/CoursePieces.h"

#include "game/scenes/Courses.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/scenery/RingFade.h"
#include "game/state/Identifiers.h"

namespace seabed::courses {

namespace {

using sb::Color;
using sb::Object;
using sb::Quat;
using sb::Vec3;
namespace render = sb::render;

// The look of one named material. An emission whose red, green and blue add up to 0 is left off
// the material.
struct Paint {
  const char* shader;
  Color color;
  Color emission;
};

// Only "kerbA" and "arch" differ between the sets; set 0 gets the red and orange pair.
Paint paintOf(const std::string& name, int set) {
  bool city = set == 0;
  if (name == "asphalt") return {"Lit", Color(0.21f, 0.22f, 0.24f), {}};
  if (name == "stripe") return {"Lit", Color(0.95f, 0.88f, 0.45f), Color(0.2f, 0.18f, 0.05f, 0)};
  if (name == "kerbA")
    return {"Lit", city ? Color(0.82f, 0.16f, 0.12f) : Color(0.1f, 0.45f, 0.85f), {}};
  if (name == "kerbB") return {"Lit", Color(0.93f, 0.93f, 0.9f), {}};
  if (name == "pylon") return {"Lit", Color(0.6f, 0.58f, 0.55f), {}};
  if (name == "sand") return {"Lit", Color(0.78f, 0.7f, 0.5f), {}};
  if (name == "sea") return {"Water", Color(0.08f, 0.42f, 0.58f, 0.55f), {}};
  if (name == "black") return {"Lit", Color(0.05f, 0.05f, 0.06f), {}};
  if (name == "white") return {"Lit", Color(0.95f, 0.95f, 0.95f), Color(0.15f, 0.15f, 0.15f, 0)};
  if (name == "arch")
    return {"Lit", city ? Color(0.95f, 0.5f, 0.1f) : Color(0.15f, 0.75f, 0.6f), {}};
  if (name == "ring") return {"Lit", Color(0.1f, 0.8f, 1.0f), Color(0.0f, 0.35f, 0.5f, 0)};
  if (name == "ringPassed") return {"Lit", Color(1.0f, 0.85f, 0.1f), Color(0.5f, 0.4f, 0.0f, 0)};
  // An unknown name shows up as bright magenta instead of failing.
  return {"Lit", Color(1, 0, 1), {}};
}

// Materials are made once per run and shared by every course piece.
render::Material material(const std::string& name, int set) {
  static std::map<std::string, render::Material> made;
  std::string key = name + "/" + std::to_string(set);
  // Inserts an empty entry the first time a key such as "kerbA/0" is asked for. The reference
  // stays good because std::map does not move its entries.
  render::Material& m = made[key];
  if (m.valid()) return m;
  Paint p = paintOf(name, set);
  m = render::Material::create(p.shader, "Course " + key);
  m.setMainColor(p.color);
  if (p.emission.r + p.emission.g + p.emission.b > 0) m.setColor("_EmissionColor", p.emission);
  // The sea is see-through, so it is blended and drawn in the transparent queue, after the solid
  // things that show through it. Two-sided keeps the surface visible from below.
  if (name == "sea") {
    m.setMainTexture(render::whiteTexture());
    m.setFloat("_ReflectionStrength", 0.0f);
    m.setTwoSided(true);
    m.setBlend(render::BlendMode::Alpha);
    m.setRenderQueue(render::kQueueTransparent);
  }
  return m;
}

// Yaw is in degrees about the vertical axis: 0 looks along +z, 90 along +x.
Quat heading(float yaw) {
  return Quat::euler(0, yaw, 0);
}
Vec3 rightOf(float yaw) {
  return heading(yaw) * Vec3::right();
}
Vec3 forwardOf(float yaw) {
  return heading(yaw) * Vec3::forward();
}

// Adds only a renderer. Anything that must be hit or must trigger needs its own collider.
void visual(Object o, render::PrimitiveShape shape, render::Material m) {
  o.add<render::MeshRenderer>(render::Mesh::primitive(shape), m);
}

// A ring of box segments of radius r standing across the road at the object's
// origin, its centre r above the road; the few segments that would lie on the
// road are left out so the car passes through.
void hoop(Object parent, float r, render::Material m) {
  constexpr int kSegments = 24;
  // Each segment is 8% longer than its share of the circle, so neighbours overlap: with r = 5.5
  // the share is 1.44 and the segment 1.56.
  float seg = 2 * sb::kPi * r / kSegments * 1.08f;
  for (int i = 0; i < kSegments; ++i) {
    float a = 2 * sb::kPi * (static_cast<float>(i) + 0.5f) / kSegments;
    // The segments sit at 7.5, 22.5 degrees and so on. This drops the four at 247.5 to 292.5,
    // around the lowest point, and leaves 20.
    if (std::sin(a) < -0.9f) continue;
    Object s = Object::create("Hoop", parent);
    s.transform().setLocalPosition({r * std::cos(a), r + r * std::sin(a), 0});
    Vec3 tangent{-std::sin(a), std::cos(a), 0};
    // Turns the box's y axis, the one scaled to the segment's length, along the circle.
    s.transform().setLocalRotation(Quat::lookRotation(Vec3::forward(), tangent));
    s.transform().setLocalScale({0.35f, seg, 0.35f});
    visual(s, render::PrimitiveShape::Box, m);
  }
}

}  // namespace

// Needs the points in rising order of dist. A distance before the first or past the last point
// gives that end point, and an empty list gives a default point.
RoadPoint pointAt(const std::vector<RoadPoint>& pts, float dist) {
  if (pts.empty()) return {};
  if (dist <= pts.front().dist) return pts.front();
  for (size_t i = 1; i < pts.size(); ++i) {
    if (pts[i].dist < dist) continue;
    const RoadPoint& a = pts[i - 1];
    const RoadPoint& b = pts[i];
    // Here a.dist < dist <= b.dist. For points at 10 and 14, a distance of 11 gives t = 0.25. The
    // lower bound keeps the divisor from becoming tiny when two points nearly coincide.
    float t = (dist - a.dist) / std::max(1e-4f, b.dist - a.dist);
    return {sb::lerp(a.pos, b.pos, t), sb::lerpAngle(a.yaw, b.yaw, t), dist};
  }
  return pts.back();
}

PieceBuilder::PieceBuilder(Object root, float width, int set)
    : root_(root), width_(width), set_(set) {}

// The size becomes the scale of a unit cube, so the parent must be unscaled or the box is
// stretched with it. That is why the pieces below carry their size in the collider and in child
// boxes, not in their own scale.
Object PieceBuilder::box(const std::string& name, Object parent, Vec3 localPos, Vec3 size,
                         const char* mat) {
  Object o = Object::create(name, parent);
  o.transform().setLocalPosition(localPos);
  o.transform().setLocalScale(size);
  visual(o, render::PrimitiveShape::Box, material(mat, set_));
  return o;
}

// Lays one straight slab along the chord from a to b. Its direction comes from the two positions;
// the points' own yaws serve only to measure the bend. The index alternates the kerb colours and
// spaces out dashes and pylons.
void PieceBuilder::roadPiece(const RoadPoint& a, const RoadPoint& b, int index) {
  Vec3 d = b.pos - a.pos;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  float yaw = std::atan2(d.x, d.z) * sb::kRad2Deg;
  // Negative because a positive pitch tips the nose down: a rise of 1 over 10 gives about -5.7
  // degrees.
  float pitch = -std::atan2(d.y, flat) * sb::kRad2Deg;
  // Pieces overlap a little so the outside of a bend has no gap.
  float turn = std::fabs(sb::deltaAngle(a.yaw, b.yaw)) * sb::kDeg2Rad;
  // On a 12 wide road that turns 10 degrees, the bend adds 12 * tan(5°), about 1.05. The fixed 0.3
  // keeps an overlap on straights too.
  float len = d.length() + width_ * std::tan(turn * 0.5f) + 0.3f;
  Quat rot = Quat::euler(pitch, yaw, 0);
  // Lowered by half the thickness along the slab's own up axis, so the driving surface, not the
  // slab's middle, passes through a and b.
  Vec3 centre = (a.pos + b.pos) * 0.5f + rot * Vec3(0, -kRoadThickness * 0.5f, 0);

  Object piece = Object::create("Road", root_);
  piece.transform().setPositionAndRotation(centre, rot);
  // The one collider of the piece; dashes and kerbs are only drawn, so wheels do not feel them.
  piece.add<sb::BoxCollider>().size = {width_, kRoadThickness, len};
  box("Asphalt", piece, {}, {width_, kRoadThickness, len}, "asphalt");
  float top = kRoadThickness * 0.5f + 0.01f;
  if (index % 2 == 0) box("Dash", piece, {0, top, 0}, {0.3f, 0.02f, len * 0.5f}, "stripe");
  const char* kerb = index % 2 == 0 ? "kerbA" : "kerbB";
  // Neighbouring pieces overlap: the odd pieces' kerbs stand 1 cm prouder, so
  // one colour always lies on top at a joint instead of the two flickering.
  float kerbTop = top + (index % 2 == 0 ? 0.0f : 0.01f);
  box("Kerb", piece, {-(width_ * 0.5f - 0.35f), kerbTop, 0}, {0.7f, 0.03f, len}, kerb);
  box("Kerb", piece, {width_ * 0.5f - 0.35f, kerbTop, 0}, {0.7f, 0.03f, len}, kerb);

  // Pylons carry the road where it runs above the sea.
  if (index % 4 != 0 || a.pos.y < kSeaLevel - 1) return;
  // Pylons hang from the root, not from the piece, so they stay upright under a sloping road. The
  // cylinder primitive is 2 high, hence the scale of h / 2: for h = 10 it is scaled by 5 and
  // centred 5 above the seabed.
  float bottom = centre.y - kRoadThickness * 0.5f;
  float h = bottom - kSeabed;
  for (float side : {-1.0f, 1.0f}) {
    Vec3 at = a.pos + rightOf(yaw) * (side * (width_ * 0.5f - 1.2f));
    Object p = Object::create("Pylon", root_);
    p.transform().setPosition({at.x, kSeabed + h * 0.5f, at.z});
    p.transform().setLocalScale({1.4f, h * 0.5f, 1.4f});
    visual(p, render::PrimitiveShape::Cylinder, material("pylon", set_));
  }
}

namespace {
constexpr float kSeaWidth = 40;  // of each water box beside the road
constexpr float kSeaGap = 3;     // between the road's edge and the water
// One below the seabed plane, so the water boxes reach past the visible bottom.
constexpr float kSeaBottom = kSeabed - 1;
}  // namespace

// Adds an undrawn water box on each side of the piece; the visible water is the plane from
// seaAndSeabed. The boxes turn with the road but never tilt, so their top stays at sea level. The
// extra 2 of length makes neighbours overlap.
void PieceBuilder::seaBeside(const RoadPoint& a, const RoadPoint& b) {
  Vec3 d = b.pos - a.pos;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  float yaw = std::atan2(d.x, d.z) * sb::kRad2Deg;
  Vec3 mid = (a.pos + b.pos) * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    // On a 12 wide road the centre lies 6 + 3 + 20 = 29 from the middle, so the box covers 9 to
    // 49.
    Vec3 at = mid + rightOf(yaw) * (side * (width_ * 0.5f + kSeaGap + kSeaWidth * 0.5f));
    Object w = Object::create("Water", root_);
    w.transform().setPositionAndRotation({at.x, (kSeaLevel + kSeaBottom) * 0.5f, at.z},
                                         heading(yaw));
    w.add<sb::BoxCollider>().size = {kSeaWidth, kSeaLevel - kSeaBottom, flat + 2};
  }
}

void PieceBuilder::seaAtEnds(const RoadPoint& first, const RoadPoint& last) {
  // Reaches the outer edges of the side boxes: 98 for a 12 wide road, or 49 each way.
  float across = width_ + 2 * (kSeaGap + kSeaWidth);
  for (int end = 0; end < 2; ++end) {
    const RoadPoint& p = end == 0 ? first : last;
    // Away from the course at both ends: backwards at the first point, forwards at the last. The
    // water starts 2 beyond the point.
    Vec3 out = forwardOf(p.yaw) * (end == 0 ? -1.0f : 1.0f);
    Vec3 at = p.pos + out * (2 + kSeaWidth * 0.5f);
    Object w = Object::create("Water", root_);
    w.transform().setPositionAndRotation({at.x, (kSeaLevel + kSeaBottom) * 0.5f, at.z},
                                         heading(p.yaw));
    w.add<sb::BoxCollider>().size = {across, kSeaLevel - kSeaBottom, kSeaWidth};
  }
}

// The list must not be empty, as the bounds start from its first point. Only x and z count; the
// heights are set by the sea constants.
void PieceBuilder::seaAndSeabed(const std::vector<RoadPoint>& pts) {
  Vec3 lo = pts.front().pos, hi = lo;
  for (const RoadPoint& p : pts) {
    lo = {std::min(lo.x, p.pos.x), 0, std::min(lo.z, p.pos.z)};
    hi = {std::max(hi.x, p.pos.x), 0, std::max(hi.z, p.pos.z)};
  }
  constexpr float kMargin = 150;
  Vec3 c = (lo + hi) * 0.5f;
  float sx = hi.x - lo.x + 2 * kMargin, sz = hi.z - lo.z + 2 * kMargin;

  Object surface = Object::create("SeaSurface", root_);
  surface.transform().setPosition({c.x, kSeaLevel, c.z});
  // The plane primitive is 10 by 10, hence the division: a course 200 wide gets 500 with its
  // margins, so a scale of 50.
  surface.transform().setLocalScale({sx / 10, 1, sz / 10});
  visual(surface, render::PrimitiveShape::Plane, material("sea", set_));

  Object bed = Object::create("Seabed", root_);
  bed.transform().setPosition({c.x, kSeabed, c.z});
  bed.transform().setLocalScale({sx / 10, 1, sz / 10});
  visual(bed, render::PrimitiveShape::Plane, material("sand", set_));

  Object death = Object::create("DeathZone", root_);
  // The zone is 10 high, so its top lies exactly at kSeaBottom. The drawn planes have no collider
  // and stop nothing that sinks towards it.
  death.transform().setPosition({c.x, kSeaBottom - 5, c.z});
  auto& zone = death.add<sb::BoxCollider>();
  zone.isTrigger = true;
  zone.size = {sx, 10, sz};
}

// Makes two separate roots: "Finish" with the collider and its chequered wall, and "FinishArch",
// which is only drawn. The wall is 0.9 high and raised by half of that, so it stands on the road;
// two rows of 0.45 cover it.
void PieceBuilder::finish(const RoadPoint& p) {
  Object f = Object::create("Finish", root_);
  f.transform().setPositionAndRotation(p.pos + Vec3(0, 0.45f, 0), heading(p.yaw));
  f.add<sb::BoxCollider>().size = {width_, 0.9f, 0.8f};
  constexpr int kCells = 10;
  float cell = width_ / kCells;
  for (int i = 0; i < kCells; ++i)
    for (int row = 0; row < 2; ++row) {
      float x = -width_ * 0.5f + cell * (static_cast<float>(i) + 0.5f);
      box("Chequer", f, {x, row == 0 ? -0.225f : 0.225f, 0}, {cell, 0.45f, 0.82f},
          (i + row) % 2 == 0 ? "black" : "white");
    }

  Object arch = Object::create("FinishArch", root_);
  arch.transform().setPositionAndRotation(p.pos, heading(p.yaw));
  // The pillars are 0.8 wide, so their inner faces stand 0.4 clear of the road's edge.
  float side = width_ * 0.5f + 0.8f;
  box("Pillar", arch, {-side, 3, 0}, {0.8f, 6, 0.8f}, "arch");
  box("Pillar", arch, {side, 3, 0}, {0.8f, 6, 0.8f}, "arch");
  box("Beam", arch, {0, 6.4f, 0}, {2 * side + 0.8f, 1.4f, 0.8f}, "arch");
  constexpr int kBanner = 14;
  float bc = 2 * side / kBanner;
  for (int i = 0; i < kBanner; ++i)
    for (int row = 0; row < 2; ++row) {
      // The banner faces the oncoming cars: they come from local -z, and at -0.45 its back touches
      // the beam's front face at -0.4.
      float x = -side + bc * (static_cast<float>(i) + 0.5f);
      box("Banner", arch, {x, 6.1f + 0.55f * static_cast<float>(row), -0.45f}, {bc, 0.55f, 0.1f},
          (i + row) % 2 == 0 ? "black" : "white");
    }
}

// The name and the place directly under the root matter, since startPointOf finds this object as a
// child by that name.
void PieceBuilder::startPoint(int level, const RoadPoint& p) {
  Object s = Object::create(ids::startPointName(level), root_);
  s.transform().setPositionAndRotation(p.pos + Vec3(0, kStartLift, 0), heading(p.yaw));
  // Takes the lift back off, so the line lies just above the road although its parent floats.
  box("StartLine", s, {0, -kStartLift + 0.015f, 0}, {width_, 0.02f, 0.6f}, "white");
}

void PieceBuilder::ring(int k, const RoadPoint& p) {
  float r = std::min(width_ * 0.5f - 0.5f, 5.5f);
  Object ring = Object::create(ringName(k), root_);
  ring.transform().setPositionAndRotation(p.pos, heading(p.yaw));
  auto& volume = ring.add<sb::BoxCollider>();
  volume.isTrigger = true;
  volume.center = {0, r, 0};
  volume.size = {2 * r, 2 * r, 1.5f};
  hoop(ring, r, material("ring", set_));
  ring.add<RingFade>().radius = r;

  Object marker = Object::create(ringMarkerName(k), root_);
  marker.transform().setPositionAndRotation(p.pos, heading(p.yaw));
  hoop(marker, r, material("ringPassed", set_));
  marker.add<RingFade>().radius = r;
  marker.setActive(false);
  if (k > 0) ring.setActive(false);
}

// An empty object, neither drawn nor collidable: just a pose 0.5 above the road, facing along it.
void PieceBuilder::waypoint(int i, const RoadPoint& p) {
  Object w = Object::create(waypointName(i), root_);
  w.transform().setPositionAndRotation(p.pos + Vec3(0, 0.5f, 0), heading(p.yaw));
}

}  // namespace seabed::courses
