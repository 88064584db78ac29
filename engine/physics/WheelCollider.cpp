#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace sb {
namespace {

constexpr float kTwoPi = 2 * kPi;
// Slips are divided by the ground speed, but never by less than this (m/s).
constexpr float kSlipSpeedFloor = 1.0f;
// The patch spring forgets its deflection over this much rolling (m). With it
// the spring gives, at speed, the curves' rising slope as force per slip.
constexpr float kRelaxationLength = 0.5f;
// The patch spring is critically damped at rest; the damping fades out by this
// ground speed (m/s), where the slip curves alone make the force.
constexpr float kPatchDampingSpeed = 2.0f;
// A resting wheel keeps at least this fraction of its travel compressed.
constexpr float kMinRestCompression = 0.1f;
constexpr int kMaxSubsteps = 100;

// Longitudinal state of one sub-step: the wheel's spin and the patch's slip speed
// (ground speed minus tyre surface speed along forwardDir) at the end of it.
struct Rolling {
  float force = 0;  // on the body along forwardDir
  float omega = 0;
  float slipSpeed = 0;
};

// The wheel and the patch for one sub-step, implicit in the unknowns.
//   body:  v'     = v + dt (a + F / m)
//   wheel: I w'   = I w + dt (T - c w' - F r - Tb), |Tb| <= brake, opposing w'
//   slip:  s'     = v' - w' r
struct Longitudinal {
  float inertia, dt, damping, motor, brake, radius, mass, omega, speed;

  float free() const { return inertia * omega / dt + motor; }
  float a() const { return inertia / dt + damping; }

  // The tyre pushes with F = -(k s' + f0).
  Rolling solveSpring(float k, float f0) const {
    Rolling out;
    // Locked: w' = 0, and the brake takes whatever torque is left over.
    const float lockedForce = -(k * speed + f0) / (1 + k * dt / mass);
    const float holding = free() - lockedForce * radius;
    if (brake > 0 && std::fabs(holding) <= brake) {
      out.force = lockedForce;
      out.slipSpeed = speed + dt * lockedForce / mass;
      return out;
    }
    const float turn = holding >= 0 ? 1.0f : -1.0f;
    const float b = free() - (brake > 0 ? brake * turn : 0);
    const float s0 = speed - radius * b / a();
    const float c = dt / mass + radius * radius / a();
    out.force = -(k * s0 + f0) / (1 + k * c);
    out.omega = (b - out.force * radius) / a();
    if (brake > 0 && out.omega * turn < 0) out.omega = 0;
    out.slipSpeed = speed + dt * out.force / mass - out.omega * radius;
    return out;
  }

  // The tyre pushes with a given force (sliding).
  Rolling solveForce(float force) const {
    Rolling out;
    out.force = force;
    const float holding = free() - force * radius;
    if (brake > 0 && std::fabs(holding) <= brake) {
      out.omega = 0;
    } else {
      const float turn = holding >= 0 ? 1.0f : -1.0f;
      const float b = free() - (brake > 0 ? brake * turn : 0);
      out.omega = (b - force * radius) / a();
      if (brake > 0 && out.omega * turn < 0) out.omega = 0;
    }
    out.slipSpeed = speed + dt * force / mass - out.omega * radius;
    return out;
  }
};

}  // namespace

SB_REFLECT(WheelCollider) {
  r.field("center", &WheelCollider::center);
  r.field("radius", &WheelCollider::radius);
  r.field("mass", &WheelCollider::mass);
  r.field("wheelDampingRate", &WheelCollider::wheelDampingRate);
  r.field("suspensionDistance", &WheelCollider::suspensionDistance);
  r.field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
  r.field("motorTorque", &WheelCollider::motorTorque);
  r.field("brakeTorque", &WheelCollider::brakeTorque);
  r.field("steerAngle", &WheelCollider::steerAngle);
  r.readOnly("rpm", [](const WheelCollider& w) { return std::to_string(w.rpm()); });
  r.readOnly("isGrounded",
             [](const WheelCollider& w) { return std::string(w.isGrounded() ? "true" : "false"); });
}

float WheelFrictionCurve::evaluate(float slip) const {
  const float s = std::fabs(slip);
  const float k = std::max(0.0f, stiffness);
  if (!(s > 0)) return 0;
  float v;
  if (s < extremumSlip) {
    v = extremumValue * s / extremumSlip;
  } else if (s < asymptoteSlip) {
    // Smooth step: level at both ends, so the fall joins the flat tail gently.
    const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    v = extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
  } else {
    v = asymptoteValue;
  }
  return std::max(0.0f, v * k);
}

// Where the wheel is this sub-step: its object's pose carried along with the
// body as the simulation holds it (the object itself is written back after the
// step).
struct WheelCollider::Frame {
  Vec3 top;  // ray start: the wheel centre at full compression
  Quat rotation;
};

namespace {

using physics::detail::World;

// The wheel's body as the simulation has it. The world brings that in line with
// the parent chain at the start of every step; while the structure waits for
// that, the chain is asked.
std::shared_ptr<Rigidbody> bodyOf(const WheelCollider& w) {
  const auto* rec = World::colliderRec(w);
  if (rec && rec->registered && !World::get().structureDirty()) {
    if (!rec->body || !rec->body->registered) return nullptr;
    auto self = rec->body->self.lock();
    if (self && !self->destroyed()) return std::static_pointer_cast<Rigidbody>(self);
    return nullptr;
  }
  return w.attachedRigidbody().lock();
}

}  // namespace

WheelCollider::Frame WheelCollider::frame() const {
  auto body = bodyOf(*this);
  const physics::detail::BodyRec* rec = body ? &World::bodyRec(*body) : nullptr;
  if (!rec || !rec->inWorld || !rec->body) {
    const Transform tr = transform();
    return {tr.position() + tr.rotation() * center, tr.rotation()};
  }
  // The wheel's place in its body's object, composed from the local transforms
  // in between (the centre turns with the wheel but is not scaled, as in the
  // world pose).
  const Object top = body->object();
  Vec3 p;
  Quat q = Quat::identity();
  for (Object o = object(); !(o == top); o = o.parent()) {
    if (!o.alive()) {
      const Transform tr = transform();
      return {tr.position() + tr.rotation() * center, tr.rotation()};
    }
    const Transform t = o.transform();
    const Quat lr = t.localRotation();
    p = t.localPosition() + lr * scale(p, t.localScale());
    q = lr * q;
  }
  const Vec3 localTop = scale(p, rec->scale) + q * center;
  Vec3 bp;
  Quat br;
  World::get().objectPose(*rec, bp, br);
  return {bp + br * localTop, (br * q).normalized()};
}

float WheelCollider::rpm() const {
  return angularVel_ * 60.0f / kTwoPi;
}

bool WheelCollider::isGrounded() const {
  return grounded_;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const Transform tr = transform();
  const Quat r = tr.rotation();
  const float travel = std::max(0.0f, suspensionDistance - compression_);
  position = tr.position() + r * center + (r * Vec3::down()) * travel;
  rotation = r * Quat::angleAxis(steerAngle, Vec3::up()) *
             Quat::angleAxis(spin_ * kRad2Deg, Vec3::right());
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  hit = hit_;
  return grounded_;
}

float WheelCollider::compression() const {
  if (suspensionDistance <= 0) return grounded_ ? 1.0f : 0.0f;
  return clamp01(compression_ / suspensionDistance);
}

void WheelCollider::configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
  const int below = std::clamp(stepsBelow, 1, kMaxSubsteps);
  const int above = std::clamp(stepsAbove, 1, kMaxSubsteps);
  const float threshold = std::isfinite(speedThreshold) ? speedThreshold : 0.0f;
  substepThreshold_ = threshold;
  stepsBelow_ = below;
  stepsAbove_ = above;
  // Kept on the body, so wheels that are not switched on yet (or come later) share it.
  if (auto body = attachedRigidbody()) {
    auto& rec = physics::detail::World::bodyRec(*body);
    rec.substepsSet = true;
    rec.substepThreshold = threshold;
    rec.stepsBelow = below;
    rec.stepsAbove = above;
  }
}

int WheelCollider::substepCount() const {
  auto body = bodyOf(*this);
  if (!body) return stepsBelow_;
  const auto& rec = physics::detail::World::bodyRec(*body);
  const float speed = body->velocity().length();
  if (rec.substepsSet) return speed < rec.substepThreshold ? rec.stepsBelow : rec.stepsAbove;
  return speed < substepThreshold_ ? stepsBelow_ : stepsAbove_;
}

void WheelCollider::onDisable() {
  Collider::onDisable();
  leaveGround();
}

void WheelCollider::leaveGround() {
  grounded_ = false;
  compression_ = 0;
  deflectX_ = deflectY_ = 0;
  hit_ = WheelHit{};
}

// The wheel turns with its motor, brake and bearing damping alone.
void WheelCollider::spinFree(float dt) {
  const float inertia = std::max(0.5f * mass * radius * radius, 1e-4f);
  const float damping = std::max(0.0f, wheelDampingRate);
  const float brake = std::max(0.0f, brakeTorque);
  const float b = inertia * angularVel_ / dt + motorTorque;
  if (std::fabs(b) <= brake)
    angularVel_ = 0;
  else
    angularVel_ = (b - brake * (b > 0 ? 1.0f : -1.0f)) / (inertia / dt + damping);
}

// One sub-step's contact with the ground, built up section by section.
struct WheelCollider::Contact {
  physics::RayHit ray;
  Vec3 up;
  std::shared_ptr<Rigidbody> ground;
  bool groundMoves = false;  // another dynamic body: it takes the reaction
  Vec3 rel;                  // this side's velocity at the contact less the ground's
  float share = 1;           // the mass this wheel pushes against
  float load = 0;            // suspension force, N
  Vec3 fwd, side;            // the tyre's axes on the ground
  float vx = 0, vy = 0;      // rel along them
  float norm = 1;            // what slips are divided by
  float fx = 0, fy = 0;      // tyre forces along fwd and side
};

void WheelCollider::simulate(float dt) {
  if (dt <= 0) return;
  const auto body = bodyOf(*this);
  const Frame f = frame();
  Contact c;
  if (!castGround(f, body, c.ray)) {
    leaveGround();
    spinFree(dt);
  } else {
    const bool wasGrounded = grounded_;
    meetGround(f, body, dt, c);
    tyreForces(body, dt, wasGrounded, c);
    pushAt(body, c);
  }
  spin_ = repeat(spin_ + angularVel_ * dt, kTwoPi);
}

// Wakes a parked body whose wheel is driven, braked differently or steered, then
// casts the suspension's ray. False in the air.
bool WheelCollider::castGround(const Frame& f, const std::shared_ptr<Rigidbody>& body,
                               physics::RayHit& ray) {
  const Vec3 down = -(f.rotation * Vec3::up());
  const float reach = std::max(0.0f, suspensionDistance) + std::max(0.0f, radius);
  // A parked car sleeps; driving it, braking it differently or steering wakes it.
  const bool inputsChanged =
      motorTorque != lastMotor_ || brakeTorque != lastBrake_ || steerAngle != lastSteer_;
  lastMotor_ = motorTorque;
  lastBrake_ = brakeTorque;
  lastSteer_ = steerAngle;
  if (body && (motorTorque != 0 || inputsChanged) && body->isSleeping()) body->wakeUp();
  auto& world = World::get();
  const uint32_t mask = world.layerMask(std::clamp(object().layer(), 0, physics::kLayerCount - 1));
  return reach > 0 && physics::detail::castRay(f.top, down, reach, ray, body.get(), mask);
}

// The compression, the two sides of the contact and the mass each brings, the
// suspension's load and the tyre's axes on the ground.
void WheelCollider::meetGround(const Frame& f, const std::shared_ptr<Rigidbody>& body, float dt,
                               Contact& c) {
  const physics::RayHit& ray = c.ray;
  const float travel = clamp(ray.distance - radius, 0.0f, suspensionDistance);
  compression_ = suspensionDistance - travel;
  grounded_ = true;
  c.up = f.rotation * Vec3::up();

  // The two sides of the contact and the mass each side brings to this wheel.
  c.ground = ray.body.lock();
  c.groundMoves = c.ground && !c.ground->isKinematic && c.ground.get() != body.get();
  const Vec3 groundVel = c.ground ? c.ground->pointVelocity(ray.point) : Vec3{};
  c.rel = (body ? body->pointVelocity(ray.point) : Vec3{}) - groundVel;
  int grounded = 1;
  int wheelCount = 1;
  if (const auto* rec = physics::detail::World::colliderRec(*this); body && rec) {
    wheelCount = std::max(1, rec->bodyWheels);
    grounded = 1 + rec->othersGrounded;
  }
  c.share = body ? std::max(body->mass, 1e-3f) / grounded : 1.0f;
  if (c.groundMoves) c.share = 1.0f / (1.0f / c.share + 1.0f / std::max(c.ground->mass, 1e-3f));

  // Suspension.
  const float facing = std::max(0.3f, dot(ray.normal, c.up));
  const float compressionSpeed = -dot(c.rel, ray.normal) / facing;
  const JointSpring& js = suspensionSpring;
  const float rest = std::max(clamp01(js.targetPosition), kMinRestCompression) *
                     std::max(0.0f, suspensionDistance);
  const float preload =
      body && body->useGravity ? body->mass * physics::gravity().length() / wheelCount : 0.0f;
  const float damper = std::min(std::max(0.0f, js.damper), c.share / dt);
  c.load = std::max(0.0f, js.spring * (compression_ - rest) + preload + damper * compressionSpeed);

  // The tyre's axes on the ground.
  const Quat steered = f.rotation * Quat::angleAxis(steerAngle, Vec3::up());
  c.fwd = cross(steered * Vec3::right(), ray.normal).normalized();
  if (c.fwd == Vec3::zero())
    c.fwd = projectOnPlane(steered * Vec3::forward(), ray.normal).normalized();
  c.side = cross(ray.normal, c.fwd);
  c.vx = dot(c.rel, c.fwd);
  c.vy = dot(c.rel, c.side);
  c.norm = std::max(std::fabs(c.vx), kSlipSpeedFloor);
}

// The tyre: the patch's deflection, then sticking or sliding inside the friction
// ellipse; sets the wheel's spin for the end of the sub-step.
void WheelCollider::tyreForces(const std::shared_ptr<Rigidbody>& body, float dt, bool wasGrounded,
                               Contact& c) {
  const float vx = c.vx, vy = c.vy, load = c.load, share = c.share;
  const WheelFrictionCurve& fc = forwardFriction;
  const WheelFrictionCurve& sc = sidewaysFriction;
  const float extX = std::max(fc.extremumSlip, 1e-3f);
  const float extY = std::max(sc.extremumSlip, 1e-3f);
  const float peakX = fc.evaluate(extX) * load;
  const float peakY = sc.evaluate(extY) * load;

  // Gravity's pull along the ground is known ahead; the patch answers it now.
  const Vec3 g = body && body->useGravity && !c.groundMoves ? physics::gravity() : Vec3{};

  Longitudinal lon{std::max(0.5f * mass * radius * radius, 1e-4f),
                   dt,
                   std::max(0.0f, wheelDampingRate),
                   motorTorque,
                   std::max(0.0f, brakeTorque),
                   std::max(radius, 1e-3f),
                   share,
                   angularVel_,
                   vx + dt * dot(g, c.fwd)};
  const float vyAhead = vy + dt * dot(g, c.side);

  // The patch's deflection grows with the slip it really made since the last
  // sub-step (not the slip the last sub-step expected: with several wheels
  // sharing one body those differ, and a parked car would creep by the
  // difference) and relaxes as the tyre rolls on.
  const float relax = 1.0f / (1.0f + std::fabs(vx) * dt / kRelaxationLength);
  if (wasGrounded) {
    deflectX_ = relax * (deflectX_ + (vx - angularVel_ * radius) * dt);
    deflectY_ = relax * (deflectY_ + vy * dt);
  } else {
    deflectX_ = deflectY_ = 0;
  }

  float fx = 0, fy = 0;
  Rolling roll;
  if (peakX <= 0 && peakY <= 0) {
    roll = lon.solveForce(0);
    deflectX_ = deflectY_ = 0;
  } else {
    // Sticking: the patch spring and damper at the end of the sub-step,
    // implicit in the slip speed.
    const float fade = clamp01(1.0f - std::hypot(vx, vy) / kPatchDampingSpeed);
    auto springOf = [&](float peak, float ext) { return peak / (ext * kRelaxationLength); };
    const float kx = springOf(peakX, extX), ky = springOf(peakY, extY);
    const float cx = 2 * std::sqrt(kx * share) * fade * fade;
    const float cy = 2 * std::sqrt(ky * share) * fade * fade;
    const float gainX = kx * dt * relax + cx, gainY = ky * dt * relax + cy;
    roll = lon.solveSpring(gainX, kx * deflectX_ * relax);
    fx = roll.force;
    fy = -(gainY * vyAhead + ky * deflectY_ * relax) / (1 + gainY * dt / share);
    const float ux = peakX > 0 ? fx / peakX : 0, uy = peakY > 0 ? fy / peakY : 0;
    const float use = std::hypot(ux, uy);
    if (use > 1) {
      // Sliding: the force keeps the sticking force's direction in the friction
      // ellipse; its size follows the curves at the slip it slides with.
      const float dx = ux / use, dy = uy / use;
      const Rolling trial = lon.solveForce(dx * peakX);
      const float trialY = vyAhead + dt * dy * peakY / share;
      const float combined =
          std::max(1.0f, std::hypot(trial.slipSpeed / c.norm / extX, trialY / c.norm / extY));
      fx = dx * fc.evaluate(combined * extX) * load;
      fy = dy * sc.evaluate(combined * extY) * load;
      roll = lon.solveForce(fx);
      deflectX_ = kx > 0 ? -fx / kx : 0;
      deflectY_ = ky > 0 ? -fy / ky : 0;
    }
  }
  angularVel_ = roll.omega;
  c.fx = fx;
  c.fy = fy;
}

// What getGroundHit reports, and the push on the body (and on a ground that moves).
void WheelCollider::pushAt(const std::shared_ptr<Rigidbody>& body, const Contact& c) {
  hit_.point = c.ray.point;
  hit_.normal = c.ray.normal;
  hit_.forwardDir = c.fwd;
  hit_.sidewaysDir = c.side;
  hit_.force = c.load;
  hit_.forwardSlip = (angularVel_ * radius - c.vx) / c.norm;
  hit_.sidewaysSlip = c.vy / c.norm;
  hit_.sidewaysSlipAngle = std::atan2(c.vy, c.norm) * kRad2Deg;
  hit_.collider = c.ray.collider;

  if (body && !body->isKinematic) {
    const Vec3 push = c.up * c.load + c.fwd * c.fx + c.side * c.fy;
    body->addForceAtPosition(push, c.ray.point + c.up * forceAppPointDistance);
    if (c.groundMoves) c.ground->addForceAtPosition(-push, c.ray.point);
  }
}

}  // namespace sb
