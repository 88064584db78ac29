// A level's road as the line through its waypoints ("Waypoint0", "Waypoint1", ...
// under the level root, every 10 m along the road's centre): how far along it a
// point stands, and a fingerprint that tells whether a course is still the one a
// ghost was driven on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Core.h"

namespace seabed {

class CourseRoute {
 public:
  CourseRoute() = default;
  // The waypoints under levelRoot (inactive ones count); none: an empty route.
  explicit CourseRoute(sb::Object levelRoot);
  explicit CourseRoute(std::vector<sb::Vec3> points);

  bool empty() const { return points_.size() < 2; }
  float length() const { return dist_.empty() ? 0 : dist_.back(); }

  // Metres along the route (measured flat) of the point nearest p; before the
  // first waypoint and past the last the road goes on straight. `hint` is the
  // segment found last time (start at 0): the search looks round it first and
  // over the whole route only when p is far from there.
  float progress(sb::Vec3 p, int& hint) const;

  // A hash of the waypoints rounded to centimetres: equal for the same course.
  uint32_t fingerprint() const;

 private:
  float onSegment(size_t i, sb::Vec3 p, float& distance) const;

  std::vector<sb::Vec3> points_;
  std::vector<float> dist_;  // metres from the first waypoint, per waypoint
};

}  // namespace seabed
