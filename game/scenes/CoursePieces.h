// The building blocks of a course: road pieces with their colliders and
// markings, the sea around them, the finish, rings, the start point and the
// waypoints. Courses.cpp lays them out along a sampled centre line.
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace seabed::courses {

inline constexpr float kSeaLevel = 0;  // the sea's surface, metres
inline constexpr float kSeabed = -10;  // the sand below
inline constexpr float kRoadThickness = 0.6f;
// How far above the road surface the start point stands, so the car settles
// onto its wheels.
inline constexpr float kStartLift = 0.15f;

// A point of the road's centre line, on its surface.
struct RoadPoint {
  sb::Vec3 pos;
  float yaw = 0;   // heading, degrees (0 = +Z, 90 = +X)
  float dist = 0;  // metres from the start along the road
};

// The centre line at a distance from the start (clamped to the line), by linear
// interpolation between its samples.
RoadPoint pointAt(const std::vector<RoadPoint>& pts, float dist);

class PieceBuilder {
 public:
  // set picks the palette of the set's scene.
  PieceBuilder(sb::Object root, float width, int set);
  sb::Object root() const { return root_; }

  // A solid piece of road from a to b with kerbs and a centre dash; pylons
  // down to the sea floor where it runs high. index alternates the kerb colours.
  void roadPiece(const RoadPoint& a, const RoadPoint& b, int index);
  // Solid water on both sides of the road between a and b, from the sea floor to
  // the surface, a few metres clear of the road's edges.
  void seaBeside(const RoadPoint& a, const RoadPoint& b);
  // Solid water across the road's line behind the start and beyond the end.
  void seaAtEnds(const RoadPoint& first, const RoadPoint& last);
  // The sea surface, the sea floor and the death zone under the whole course.
  void seaAndSeabed(const std::vector<RoadPoint>& pts);
  // The finish block across the road at p and its arch.
  void finish(const RoadPoint& p);
  void startPoint(int level, const RoadPoint& p);
  // Ring k across the road at p, and its passed marker; rings after the first
  // start hidden.
  void ring(int k, const RoadPoint& p);
  void waypoint(int i, const RoadPoint& p);

 private:
  sb::Object box(const std::string& name, sb::Object parent, sb::Vec3 localPos, sb::Vec3 size,
                 const char* material);
  sb::Object root_;
  float width_;
  int set_;
};

}  // namespace seabed::courses
