// Drives the active gameplay car along the active level's waypoints, through the
// same named axes a player's keys and on-screen pedals feed ("Vertical" and
// "Horizontal"), so the car's own driving model does the rest.
//
// It follows the objects "Waypoint0", "Waypoint1", ... of the active level in
// order. It turns the wheels onto the arc through a point a little further along
// the route than the car stands (as far as the car's lock at its speed allows),
// picks the speed each bend ahead allows and lifts off in time (coasting is all
// the braking the pedals give at speed), keeps the throttle light while the
// wheels are turned, and takes the throttle away when the tail steps out. A car
// that stands stuck backs off and tries again; past the last waypoint it lets go
// of the pedals.
//
// Scenarios engage it with `set Autopilot:Autopilot.engaged true` or `call
// Autopilot.engage`; it lets go of the axes when disengaged or disabled.
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace seabed {

class Autopilot : public sb::Component {
  SB_COMPONENT(Autopilot)

 public:
  bool engaged = false;
  float cruiseSpeed = 62;   // km/h where nothing slows it
  float cornerGrip = 3.2f;  // m/s^2 of sideways pull it allows in a bend
  float steerGain = 1;      // how much of the arc's wheel angle it asks for
  // Read-only state for scenarios.
  int waypoint = 0;       // the next waypoint ahead
  int waypointCount = 0;  // waypoints of the route
  float progress = 0;     // metres along the route
  float offset = 0;       // metres right of the route's centre line (left negative)
  float speed = 0;        // km/h
  float throttle = 0;     // the "Vertical" it feeds
  float steering = 0;     // the "Horizontal" it feeds
  float slip = 0;         // degrees between where the car points and where it goes
  float target = 0;       // km/h it aims for here
  float driven = 0;       // seconds of game time it has driven while engaged

  void engage();
  void disengage();

  void onFrame() override;
  void onDisable() override;

 private:
  bool collectRoute(sb::Object car);
  void track(sb::Vec3 pos);
  sb::Vec3 routePoint(float dist) const;
  float targetSpeed() const;  // km/h
  void drive(sb::Object car, float dt);
  void feed(float vertical, float horizontal);

  sb::Object car_;
  std::vector<sb::Vec3> route_;
  std::vector<float> dist_;  // metres from the first waypoint, per waypoint
  float wheelbase_ = 0;      // metres between the car's axles
  bool feeding_ = false;
  float stuckFor_ = 0;    // seconds nearly standing while engaged
  float backingFor_ = 0;  // seconds left backing off
};

}  // namespace seabed
