// Drives the active gameplay car along the active level's waypoints, through the
// same named axes a player's keys and on-screen pedals feed ("Vertical" and
// "Horizontal"), so the car's own driving model does the rest.
//
// It follows the objects "Waypoint0", "Waypoint1", ... of the active level in
// order, aiming at a point a little ahead of the car, and eases off before bends
// so the car keeps to the road. A car that stands stuck backs off and tries again.
// Scenarios engage it with `set Autopilot.engaged 1` or `call Autopilot.engage`;
// it lets go of the axes when disengaged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace seabed {

class Autopilot : public sb::Component {
  SB_COMPONENT(Autopilot)

 public:
  bool engaged = false;
  float cruiseSpeed = 65;  // km/h on the straight
  float cornerSpeed = 30;  // km/h in the sharpest bend of a course
  float steerGain = 18;    // degrees off the aim that give full lock
  // Read-only state for scenarios: the waypoint aimed for and the speed seen.
  int waypoint = 0;
  int waypointCount = 0;
  float speed = 0;  // km/h

  void engage();
  void disengage();

  void onFrame() override;
  void onDisable() override;

 private:
  bool collectRoute(sb::Object car);
  void advance(sb::Vec3 pos);
  sb::Vec3 aimPoint(sb::Vec3 pos, float ahead) const;
  float bendAhead() const;  // degrees of heading change over the next stretch
  void feed(float vertical, float horizontal);

  sb::Object car_;
  std::vector<sb::Vec3> route_;
  sb::Vec3 lastPos_;
  bool havePos_ = false;
  bool feeding_ = false;
  float stuckFor_ = 0;    // seconds nearly standing while engaged
  float backingFor_ = 0;  // seconds left backing off
};

}  // namespace seabed
