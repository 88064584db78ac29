#include "game/session/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "game/state/Identifiers.h"

namespace seabed {

SB_REFLECT(Autopilot) {
  r.field("engaged", &Autopilot::engaged)
      .field("cruiseSpeed", &Autopilot::cruiseSpeed)
      .field("cornerSpeed", &Autopilot::cornerSpeed)
      .field("steerGain", &Autopilot::steerGain)
      .field("waypoint", &Autopilot::waypoint)
      .field("waypointCount", &Autopilot::waypointCount)
      .field("speed", &Autopilot::speed);
  r.op("engage", &Autopilot::engage).op("disengage", &Autopilot::disengage);
}

namespace {

constexpr const char* kSource = "Autopilot";
constexpr float kReach = 4;          // metres: a waypoint this close counts as reached
constexpr float kStuckSpeed = 2;     // km/h
constexpr float kStuckTime = 2.5f;   // seconds below kStuckSpeed before backing off
constexpr float kBackOffTime = 1.5f;  // seconds of reversing

float flatDistance(sb::Vec3 a, sb::Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

float headingOf(sb::Vec3 from, sb::Vec3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * sb::kRad2Deg;
}

}  // namespace

void Autopilot::engage() { engaged = true; }

void Autopilot::disengage() {
  engaged = false;
  feed(0, 0);
}

void Autopilot::onDisable() {
  if (feeding_) feed(0, 0);
}

void Autopilot::feed(float vertical, float horizontal) {
  sb::input::feedAxisSource(kSource, "Vertical", vertical);
  sb::input::feedAxisSource(kSource, "Horizontal", horizontal);
  feeding_ = vertical != 0 || horizontal != 0;
}

bool Autopilot::collectRoute(sb::Object car) {
  car_ = car;
  route_.clear();
  havePos_ = false;
  for (int i = 0;; ++i) {
    sb::Object w = sb::Object::find("Waypoint" + std::to_string(i));
    if (!w) break;
    route_.push_back(w.transform().position());
  }
  waypointCount = static_cast<int>(route_.size());
  if (route_.empty()) return false;
  // Start from the waypoint nearest the car.
  sb::Vec3 pos = car.transform().position();
  waypoint = 0;
  for (int i = 1; i < waypointCount; ++i)
    if (sb::distance(route_[static_cast<size_t>(i)], pos) <
        sb::distance(route_[static_cast<size_t>(waypoint)], pos))
      waypoint = i;
  return true;
}

void Autopilot::advance(sb::Vec3 pos) {
  while (waypoint + 1 < waypointCount) {
    sb::Vec3 a = route_[static_cast<size_t>(waypoint)];
    sb::Vec3 b = route_[static_cast<size_t>(waypoint) + 1];
    sb::Vec3 dir{b.x - a.x, 0, b.z - a.z};
    sb::Vec3 rel{pos.x - a.x, 0, pos.z - a.z};
    // Reached, or already beyond the line across the road at this waypoint.
    if (flatDistance(pos, a) > kReach && sb::dot(dir, rel) <= 0) break;
    ++waypoint;
  }
}

sb::Vec3 Autopilot::aimPoint(sb::Vec3 pos, float ahead) const {
  for (int j = waypoint; j < waypointCount; ++j) {
    sb::Vec3 w = route_[static_cast<size_t>(j)];
    if (flatDistance(pos, w) < ahead) continue;
    if (j == waypoint) return w;
    // Between the last waypoint inside the reach and this one.
    sb::Vec3 prev = route_[static_cast<size_t>(j) - 1];
    float dPrev = flatDistance(pos, prev), dNext = flatDistance(pos, w);
    float t = (ahead - dPrev) / std::max(1e-3f, dNext - dPrev);
    return sb::lerp(prev, w, t);
  }
  return route_.back();
}

float Autopilot::bendAhead() const {
  float bend = 0;
  int from = std::max(0, waypoint - 1);
  int to = std::min(waypointCount - 2, waypoint + 3);
  for (int k = from; k < to; ++k) {
    float h0 = headingOf(route_[static_cast<size_t>(k)], route_[static_cast<size_t>(k) + 1]);
    float h1 =
        headingOf(route_[static_cast<size_t>(k) + 1], route_[static_cast<size_t>(k) + 2]);
    bend += std::fabs(sb::deltaAngle(h0, h1));
  }
  return bend;
}

void Autopilot::onFrame() {
  if (!engaged) {
    if (feeding_) feed(0, 0);
    return;
  }
  const float dt = sb::time::deltaTime();
  if (dt <= 0) return;  // frozen: the car is not moving either
  sb::Object car = sb::Object::findWithTag(ids::kTagCar);
  if (!car) {
    feed(0, 0);
    return;
  }
  if (car != car_ || route_.empty()) {
    if (!collectRoute(car)) {
      feed(0, 0);
      return;
    }
  }
  sb::Transform t = car.transform();
  sb::Vec3 pos = t.position();
  if (havePos_) speed = sb::lerp(speed, sb::distance(pos, lastPos_) / dt * 3.6f, 0.3f);
  lastPos_ = pos;
  havePos_ = true;
  advance(pos);

  float ahead = sb::clamp(speed / 3.6f * 0.8f, 7.0f, 16.0f);
  sb::Vec3 aim = t.inverseTransformPoint(aimPoint(pos, ahead));
  float off = std::atan2(aim.x, aim.z) * sb::kRad2Deg;
  float steer = sb::clamp(off / steerGain, -1.0f, 1.0f);

  // Stuck against something: back off with the wheels the other way, then go on.
  bool atEnd = waypoint + 1 >= waypointCount;
  stuckFor_ = (!atEnd && speed < kStuckSpeed) ? stuckFor_ + dt : 0;
  if (stuckFor_ > kStuckTime) {
    stuckFor_ = 0;
    backingFor_ = kBackOffTime;
  }
  if (backingFor_ > 0) {
    backingFor_ -= dt;
    feed(-1, -steer);
    return;
  }

  float target = sb::lerp(cruiseSpeed, cornerSpeed, bendAhead() / 45.0f);
  float vertical = sb::clamp((target - speed) / 6.0f, -1.0f, 1.0f);
  if (vertical < 0 && speed < target + 3) vertical = 0;  // let it roll rather than brake
  feed(std::max(vertical, -0.6f), steer);
}

}  // namespace seabed
