#include "game/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/CarMath.h"
#include "game/vehicle/car.h"

namespace seabed {

SB_REFLECT(Autopilot) {
  r.field("engaged", &Autopilot::engaged)
      .field("cruiseSpeed", &Autopilot::cruiseSpeed)
      .field("cornerGrip", &Autopilot::cornerGrip)
      .field("steerGain", &Autopilot::steerGain)
      .field("waypoint", &Autopilot::waypoint)
      .field("waypointCount", &Autopilot::waypointCount)
      .field("progress", &Autopilot::progress)
      .field("offset", &Autopilot::offset)
      .field("speed", &Autopilot::speed)
      .field("throttle", &Autopilot::throttle)
      .field("steering", &Autopilot::steering)
      .field("slip", &Autopilot::slip)
      .field("target", &Autopilot::target)
      .field("driven", &Autopilot::driven);
  r.op("engage", &Autopilot::engage).op("disengage", &Autopilot::disengage);
}

namespace {

constexpr const char* kSource = "Autopilot";
constexpr float kCoastDecel = 1.2f;   // m/s^2 the car surely loses when lifting off
constexpr float kStuckSpeed = 2;      // km/h
constexpr float kStuckTime = 2.5f;    // seconds below kStuckSpeed before backing off
constexpr float kBackOffTime = 1.5f;  // seconds of reversing
constexpr float kSlipFree = 4;        // degrees of slip the throttle ignores
constexpr float kSlipCut = 6;         // further degrees over which it is taken away
constexpr float kWheelbase = 2.6f;    // metres, for a car whose wheels it cannot see
constexpr float kLock = 30;           // degrees, likewise

float flatDistance(sb::Vec3 a, sb::Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

float headingOf(sb::Vec3 from, sb::Vec3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * sb::kRad2Deg;
}

}  // namespace

void Autopilot::engage() {
  engaged = true;
}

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
  throttle = vertical;
  steering = horizontal;
}

bool Autopilot::collectRoute(sb::Object car) {
  car_ = car;
  wheelbase_ = kWheelbase;
  if (auto c = car.get<seabed::car>(); c && c->WheelFrontLeft && c->WheelRearLeft) {
    sb::Transform t = car.transform();
    float front = t.inverseTransformPoint(c->WheelFrontLeft->transform().position()).z;
    float rear = t.inverseTransformPoint(c->WheelRearLeft->transform().position()).z;
    if (front - rear > 0.5f) wheelbase_ = front - rear;
  }
  route_.clear();
  dist_.clear();
  for (int i = 0;; ++i) {
    sb::Object w = sb::Object::find(ids::waypointName(i));
    if (!w) break;
    sb::Vec3 p = w.transform().position();
    dist_.push_back(route_.empty() ? 0 : dist_.back() + flatDistance(route_.back(), p));
    route_.push_back(p);
  }
  waypointCount = static_cast<int>(route_.size());
  if (waypointCount < 2) {  // no route to follow: look again next frame
    route_.clear();
    dist_.clear();
    return false;
  }
  // Pick the route up at the waypoint nearest the car.
  sb::Vec3 pos = car.transform().position();
  waypoint = 0;
  for (int i = 1; i < waypointCount; ++i)
    if (sb::distance(route_[static_cast<size_t>(i)], pos) <
        sb::distance(route_[static_cast<size_t>(waypoint)], pos))
      waypoint = i;
  return true;
}

// Where along the route the car stands: its nearest point on the segments round
// the waypoint it last made for.
void Autopilot::track(sb::Vec3 pos) {
  int first = std::max(0, waypoint - 2);
  int last = std::min(waypointCount - 2, waypoint + 3);
  float best = -1;
  for (int i = first; i <= last; ++i) {
    sb::Vec3 a = route_[static_cast<size_t>(i)], b = route_[static_cast<size_t>(i) + 1];
    float len = std::max(1e-3f, flatDistance(a, b));
    float t = ((pos.x - a.x) * (b.x - a.x) + (pos.z - a.z) * (b.z - a.z)) / (len * len);
    t = sb::clamp(t, 0.0f, 1.0f);
    float d = flatDistance(pos, sb::lerp(a, b, t));
    if (best >= 0 && d >= best) continue;
    best = d;
    progress = dist_[static_cast<size_t>(i)] + t * len;
    // Right of the route is positive.
    float side = (b.z - a.z) * (pos.x - a.x) - (b.x - a.x) * (pos.z - a.z);
    offset = side < 0 ? -d : d;
  }
  // Beyond the last waypoint the route goes on straight.
  sb::Vec3 a = route_[route_.size() - 2], b = route_.back();
  float len = std::max(1e-3f, flatDistance(a, b));
  float beyond = ((pos.x - b.x) * (b.x - a.x) + (pos.z - b.z) * (b.z - a.z)) / len;
  if (waypoint >= waypointCount - 1 && beyond > 0) progress = dist_.back() + beyond;
  waypoint = waypointCount;
  for (int i = 0; i < waypointCount; ++i)
    if (dist_[static_cast<size_t>(i)] > progress) {
      waypoint = i;
      break;
    }
}

sb::Vec3 Autopilot::routePoint(float d) const {
  size_t n = route_.size();
  if (d >= dist_.back()) {
    sb::Vec3 a = route_[n - 2], b = route_[n - 1];
    float len = std::max(1e-3f, flatDistance(a, b));
    return b + (b - a) * ((d - dist_.back()) / len);
  }
  for (size_t i = 1; i < n; ++i) {
    if (dist_[i] < d) continue;
    float t = (d - dist_[i - 1]) / std::max(1e-3f, dist_[i] - dist_[i - 1]);
    return sb::lerp(route_[i - 1], route_[i], t);
  }
  return route_.front();
}

// The fastest speed from which every bend ahead can still be taken after coasting
// down to what its curve allows.
float Autopilot::targetSpeed() const {
  float v = speed / 3.6f;
  float preview = std::min(120.0f, 20 + v * v / (2 * kCoastDecel));
  float target = cruiseSpeed / 3.6f;
  for (int k = 1; k + 1 < waypointCount; ++k) {
    float at = dist_[static_cast<size_t>(k)] - progress;
    if (at < -10) continue;
    if (at > preview) break;
    sb::Vec3 a = route_[static_cast<size_t>(k) - 1], b = route_[static_cast<size_t>(k)],
             c = route_[static_cast<size_t>(k) + 1];
    float turn = std::fabs(sb::deltaAngle(headingOf(a, b), headingOf(b, c))) * sb::kDeg2Rad;
    float span = 0.5f * (flatDistance(a, b) + flatDistance(b, c));
    if (turn < 1e-4f || span < 1e-3f) continue;
    float bendSpeed = std::sqrt(cornerGrip * span / turn);
    target =
        std::min(target, std::sqrt(bendSpeed * bendSpeed + 2 * kCoastDecel * std::max(0.0f, at)));
  }
  return target * 3.6f;
}

void Autopilot::drive(sb::Object car, float dt) {
  sb::Transform t = car.transform();
  sb::Vec3 pos = t.position();
  sb::Vec3 vel;
  if (auto body = car.get<sb::Rigidbody>()) vel = body->velocity();
  speed = vel.length() * 3.6f;
  track(pos);
  if (progress >= dist_.back()) {  // past the end of the route
    feed(0, 0);
    return;
  }

  // Steer the wheels onto the arc that runs through a point further along the
  // route, as far as the car's lock at this speed allows.
  float ahead = sb::clamp(speed / 3.6f * 0.9f, 7.0f, 15.0f);
  sb::Vec3 aim = t.inverseTransformPoint(routePoint(progress + ahead));
  float dist = std::max(1.0f, std::sqrt(aim.x * aim.x + aim.z * aim.z));
  float wheel = std::atan(2 * wheelbase_ * aim.x / (dist * dist)) * sb::kRad2Deg;
  float lock = kLock;
  if (auto c = car.get<seabed::car>())
    lock = carmath::steerLock(c->lowSpeedSteerAngle, c->highSpeedSteerAngle, c->lowestSpeedAtSteer,
                              speed);
  // Sliding: the front wheels also turn towards where the car is going, which
  // catches the tail before it comes round.
  float drift = 0;
  if (speed > 8 && (vel.x * vel.x + vel.z * vel.z) > 1e-6f)
    drift = sb::deltaAngle(std::atan2(t.forward().x, t.forward().z) * sb::kRad2Deg,
                           std::atan2(vel.x, vel.z) * sb::kRad2Deg);
  wheel += drift;
  float steer = sb::clamp(wheel * steerGain / std::max(1.0f, lock), -1.0f, 1.0f);
  if (aim.z < 0) steer = aim.x < 0 ? -1.0f : 1.0f;  // turned round: full lock back

  // Stuck against something: back off with the wheels the other way, then go on.
  stuckFor_ = speed < kStuckSpeed ? stuckFor_ + dt : 0;
  if (stuckFor_ > kStuckTime) {
    stuckFor_ = 0;
    backingFor_ = kBackOffTime;
  }
  if (backingFor_ > 0) {
    backingFor_ -= dt;
    feed(-1, -steer);
    return;
  }

  // Lifting off is the brake: the pedal below zero does nothing at speed, and the
  // car's drag then holds the driven wheels back. At the "neutral" pedal the
  // drive just meets the drag and the wheels roll free, keeping all their grip
  // for turning.
  float neutral = 0;
  if (auto c = car.get<seabed::car>(); c && c->maxTorque > 0)
    neutral = sb::clamp(carmath::dragTorque(c->Cdrag, speed) / c->maxTorque, 0.0f, 1.0f);
  target = targetSpeed();
  float vertical = sb::clamp((target - speed) / 5.0f, 0.0f, 1.0f);
  // In a bend the driven wheels share their grip between pulling and turning:
  // little pull beyond the neutral pedal, and no hard lift-off either.
  float turning = std::fabs(steer);
  if (vertical > neutral) vertical = neutral + (vertical - neutral) * (1 - 0.8f * turning);
  vertical = std::max(vertical, neutral * std::min(1.0f, 2 * turning));
  // The tail stepping out: towards the neutral pedal until the car points where
  // it goes.
  slip = std::fabs(drift);
  vertical = sb::lerp(vertical, neutral, sb::clamp((slip - kSlipFree) / kSlipCut, 0.0f, 1.0f));
  feed(vertical, steer);
}

void Autopilot::onFrame() {
  if (!engaged) {
    if (feeding_) feed(0, 0);
    return;
  }
  const float dt = sb::time::deltaTime();
  if (dt <= 0) return;  // frozen: the car is not moving either
  driven += dt;
  sb::Object car = sb::Object::findWithTag(ids::kTagCar);
  if (!car || ((car != car_ || route_.empty()) && !collectRoute(car))) {
    feed(0, 0);
    return;
  }
  drive(car, dt);
}

}  // namespace seabed
