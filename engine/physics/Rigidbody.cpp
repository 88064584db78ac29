// The rigid body component: mass, velocities, forces, sleeping.
//
// Forces (Force and Acceleration) from game code last for the whole next step,
// sub-steps included; the wheel colliders' forces, added inside a sub-step,
// last for that sub-step. Impulses and velocity changes act at once.
#include "engine/physics/PhysicsWorld.h"

namespace sb {

using physics::detail::BodyRec;
using physics::detail::bt;
using physics::detail::sbv;
using PWorld = physics::detail::World;

// Game-side calls on a rigid body are turned into Bullet calls or into values kept in the body's
// record. Most calls go through ready(), which syncs a stale record, and then branch on live(): a
// built body is read or changed directly, otherwise the record's stored velocities or the
// transform stand in. Forces and torques given between sub-steps collect in the record, while
// those given inside one go straight to Bullet. Enabling and disabling the component add it to and
// remove it from the physics world.
SB_REFLECT(Rigidbody) {
  r.field("mass", &Rigidbody::mass);
  r.field("drag", &Rigidbody::drag);
  r.field("angularDrag", &Rigidbody::angularDrag);
  r.field("isKinematic", &Rigidbody::isKinematic);
  r.field("useGravity", &Rigidbody::useGravity);
  r.field("scenery", &Rigidbody::scenery);
  r.op("sleep", &Rigidbody::sleep);
  r.op("wakeUp", &Rigidbody::wakeUp);
}

namespace {

// Both conditions are needed: callers dereference body right after this test, and a body outside
// the world is treated as not built.
bool live(const BodyRec& b) {
  return b.inWorld && b.body;
}

// The body's record, brought up to date first when the body is switched on but
// not built yet (or waits for a rebuild), so what game code asks of a body right
// after making or changing it already holds.
BodyRec& ready(const Rigidbody& rb) {
  BodyRec& b = PWorld::bodyRec(rb);
  PWorld& w = PWorld::get();
  // No sync runs inside a sub-step, so a caller there can still get a record that is not live or
  // waits for a rebuild, and has to test for it.
  if (b.registered && (!live(b) || b.needsRebuild || w.structureDirty()) && !w.inSubstep())
    w.sync();
  return b;
}

// The world inertia tensor times v (torque for an angular acceleration v).
btVector3 inertiaTimes(const btRigidBody& body, Vec3 v) {
  return body.getInvInertiaTensorWorld().inverse() * bt(v);
}

}  // namespace

Vec3 Rigidbody::velocity() const {
  const BodyRec& b = ready(*this);
  return live(b) ? sbv(b.body->getLinearVelocity()) : b.velocity;
}

void Rigidbody::setVelocity(Vec3 v) {
  PWorld::get().applyVelocity(PWorld::bodyRec(*this), v);
}

Vec3 Rigidbody::angularVelocity() const {
  const BodyRec& b = ready(*this);
  return live(b) ? sbv(b.body->getAngularVelocity()) : b.angularVelocity;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  // A built body takes the spin at once and is woken, since a sleeping one would not move;
  // otherwise the record keeps it for angularVelocity() to return.
  BodyRec& b = ready(*this);
  if (live(b)) {
    b.body->setAngularVelocity(bt(w));
    b.body->activate(true);
  } else {
    b.angularVelocity = w;
  }
}

Vec3 Rigidbody::centerOfMass() const {
  const BodyRec& b = ready(*this);
  // A centre set by hand wins over the one in the body's frame, even before the rebuild that
  // setCenterOfMass asks for.
  if (b.comSet) return b.com;
  return live(b) ? sbv(b.frame.getOrigin()) : Vec3{};
}

void Rigidbody::setCenterOfMass(Vec3 local) {
  BodyRec& b = PWorld::bodyRec(*this);
  b.com = local;
  b.comSet = true;
  // The Bullet body keeps its old centre until it is rebuilt; the flag makes the next ready()
  // outside a sub-step sync the world.
  b.needsRebuild = true;
}

Vec3 Rigidbody::worldCenterOfMass() const {
  const BodyRec& b = ready(*this);
  // While a rebuild is pending, Bullet's centre may be the old one, so it is worked out from the
  // pose: an unrotated body at (0, 1, 0) with local centre (0, -0.5, 0) gives (0, 0.5, 0).
  if (live(b) && !b.needsRebuild) return sbv(b.body->getCenterOfMassPosition());
  return position() + rotation() * centerOfMass();
}

Vec3 Rigidbody::position() const {
  const BodyRec& b = ready(*this);
  if (!live(b)) return transform().position();
  Vec3 p;
  Quat q;
  PWorld::get().objectPose(b, p, q);
  return p;
}

Quat Rigidbody::rotation() const {
  const BodyRec& b = ready(*this);
  if (!live(b)) return transform().rotation();
  Vec3 p;
  Quat q;
  PWorld::get().objectPose(b, p, q);
  return q;
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  // Pushing at the centre of mass makes the arm zero, so the force adds no torque.
  addForceAtPosition(f, worldCenterOfMass(), mode);
}

void Rigidbody::addRelativeForce(Vec3 localF, ForceMode mode) {
  addForce(rotation() * localF, mode);
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
  if (isKinematic) return;
  BodyRec& b = ready(*this);
  const bool inStep = PWorld::get().inSubstep() && live(b);
  switch (mode) {
    case ForceMode::Acceleration:
      if (!live(b)) return;  // no inertia before the body is built
      // Turned into a torque here, the acceleration can fall through and be handled as a Force.
      t = sbv(inertiaTimes(*b.body, t));
      [[fallthrough]];
    case ForceMode::Force:
      if (inStep)
        b.body->applyTorque(bt(t));
      else
        b.torque += t;
      break;
    case ForceMode::Impulse:
      if (!live(b)) return;
      b.body->applyTorqueImpulse(bt(t));
      break;
    case ForceMode::VelocityChange:
      // setAngularVelocity wakes the body itself, so this case returns before the wake-up below.
      setAngularVelocity(angularVelocity() + t);
      return;
  }
  if (!inStep && live(b) && t != Vec3{}) b.body->activate(true);
}

void Rigidbody::addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode) {
  if (isKinematic) return;
  BodyRec& b = ready(*this);
  // The floor keeps the division by m below finite when the mass is zero or negative.
  const float m = std::max(mass, 1e-4f);
  if (mode == ForceMode::Acceleration) f = f * m;
  // Mass times velocity change is an impulse: with mass 2, a change of 3 m/s becomes an impulse of
  // 6.
  if (mode == ForceMode::VelocityChange) f = f * m;
  // Bullet takes the point of attack as an offset from the centre of mass in world axes, not as a
  // world position.
  const Vec3 arm = worldPoint - worldCenterOfMass();
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    if (PWorld::get().inSubstep() && live(b)) {
      b.body->applyForce(bt(f), bt(arm));
      return;
    }
    b.force += f;
    // The record holds one force through the centre and one torque, so the arm is folded in here:
    // 10 N along z at arm (1, 0, 0) adds torque (0, -10, 0).
    b.torque += cross(arm, f);
    // A zero force does not wake the body, so code that adds one every frame lets it stay asleep.
    if (live(b) && f != Vec3{}) b.body->activate(true);
    return;
  }
  if (live(b)) {
    b.body->applyImpulse(bt(f), bt(arm));
    b.body->activate(true);
  } else {
    b.velocity += f / m;
  }
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
  const BodyRec& b = ready(*this);
  if (live(b))
    return sbv(b.body->getVelocityInLocalPoint(bt(worldPoint) - b.body->getCenterOfMassPosition()));
  return b.velocity + cross(b.angularVelocity, worldPoint - worldCenterOfMass());
}

bool Rigidbody::isSleeping() const {
  const BodyRec& b = ready(*this);
  return live(b) && !b.body->isActive();
}

void Rigidbody::sleep() {
  BodyRec& b = ready(*this);
  if (!live(b) || b.kinematic) return;
  // Clearing both velocities first keeps the body from resuming its old motion when something
  // wakes it.
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  b.body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
  BodyRec& b = ready(*this);
  if (live(b)) b.body->activate(true);
}

void Rigidbody::movePosition(Vec3 p) {
  transform().setPosition(p);
  BodyRec& b = PWorld::bodyRec(*this);
  PWorld& w = PWorld::get();
  // The transform is written in every case; the Bullet body is moved at once only if it is built,
  // dynamic, not waiting for a rebuild and outside a sub-step.
  if (live(b) && !b.needsRebuild && !isKinematic && !w.inSubstep()) w.teleport(b);
}

void Rigidbody::moveRotation(Quat q) {
  transform().setRotation(q);
  BodyRec& b = PWorld::bodyRec(*this);
  PWorld& w = PWorld::get();
  if (live(b) && !b.needsRebuild && !isKinematic && !w.inSubstep()) w.teleport(b);
}

void Rigidbody::onEnable() {
  PWorld::get().addBody(*this);
}
void Rigidbody::onDisable() {
  PWorld::get().removeBody(*this);
}
void Rigidbody::onDestroy() {
  PWorld::get().removeBody(*this);
}

}  // namespace sb
