// The world side of the joints: Bullet constraints made from the joint
// components once both bodies are in the world, and made again whenever one of
// the bodies is rebuilt (its centre-of-mass frame may have moved).
#include "engine/physics/PhysicsWorld.h"

namespace sb::physics::detail {
namespace {

// Joints need a body that Bullet is simulating: a record that is unregistered, or registered but
// not yet built into the world, counts as no body.
std::shared_ptr<BodyRec> liveBody(const Ref<Rigidbody>& r) {
  auto rb = r.lock();
  if (!rb) return nullptr;
  auto& rec = World::bodyRec(*rb);
  return rec.registered && rec.inWorld ? World::bodyShared(*rb) : nullptr;
}

}  // namespace

void World::addJoint(Component& j) {
  std::shared_ptr<JointRec>* slot = nullptr;
  if (auto* f = dynamic_cast<FixedJoint*>(&j)) slot = &f->rec_.rec;
  if (auto* h = dynamic_cast<HingeJoint*>(&j)) slot = &h->rec_.rec;
  if (!slot) return;
  if (!*slot) *slot = std::make_shared<JointRec>();
  JointRec& r = **slot;
  if (r.registered) return;
  r.self = j.weak_from_this();
  r.joint = &j;
  r.serial = nextSerial_++;
  r.registered = true;
  joints_.push_back(*slot);
}

void World::removeJoint(Component& j) {
  JointRec* r = jointRec(j);
  if (!r || !r->registered) return;
  // The constraint leaves the world before it is freed, because Bullet keeps a bare pointer to it.
  if (r->constraint) dynamics_->removeConstraint(r->constraint.get());
  r->constraint.reset();
  r->a.reset();
  r->b.reset();
  r->registered = false;
  std::erase_if(joints_, [&](const auto& p) { return p.get() == r; });
}

// removeBodyFromWorld calls this before the body leaves Bullet. The joint stays registered without
// a constraint, so the next syncJoints builds it again if its first body is live.
void World::dropJoints(const BodyRec& b) {
  for (auto& j : joints_) {
    if (!j->constraint || (j->a.get() != &b && j->b.get() != &b)) continue;
    dynamics_->removeConstraint(j->constraint.get());
    j->constraint.reset();
  }
}

void World::syncJoints() {
  for (auto& jp : joints_) {
    JointRec& j = *jp;
    Ref<Rigidbody> connected;
    if (auto* f = dynamic_cast<FixedJoint*>(j.joint)) connected = f->connectedBody;
    if (auto* h = dynamic_cast<HingeJoint*>(j.joint)) connected = h->connectedBody;
    auto a = liveBody(j.joint->object().getInParent<Rigidbody>());
    auto b = liveBody(connected);
    if (a == b) b.reset();  // joined to itself: to the world instead
    // A rebuild raises the body's generation, so the same record with a newer number still gets a
    // new constraint: genA 3 against generation 4 is not the same.
    const bool same = j.constraint && a == j.a && b == j.b && a && a->generation == j.genA &&
                      (!b || b->generation == j.genB);
    if (same) continue;
    if (j.constraint) dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = a;
    j.b = b;
    if (a) buildJoint(j, a, b);
  }
}

void World::buildJoint(JointRec& j, std::shared_ptr<BodyRec> a, std::shared_ptr<BodyRec> b) {
  btRigidBody& ra = *a->body;
  btRigidBody& rb = b ? *b->body : btTypedConstraint::getFixedBody();
  const btTransform wa = ra.getWorldTransform();
  const btTransform wb = rb.getWorldTransform();
  float breakForce = 0;
  // The identity in a's frame and wb.inverse() * wa in b's frame are one place in the world at
  // this moment, so the joint starts with no error to correct.
  if (auto* f = dynamic_cast<FixedJoint*>(j.joint)) {
    // Holds the pose the two bodies have now.
    j.constraint =
        std::make_unique<btFixedConstraint>(ra, rb, btTransform::getIdentity(), wb.inverse() * wa);
    breakForce = f->breakForce;
  } else if (auto* h = dynamic_cast<HingeJoint*>(j.joint)) {
    Transform t = h->transform();
    // One world anchor and axis are taken into both bodies' frames, so the two sides of the hinge
    // coincide at the start. A body's basis is a pure rotation, so its transpose is its inverse.
    const btVector3 anchor = bt(t.transformPoint(h->anchor));
    const btVector3 axis = bt(t.transformDirection(h->axis).normalized());
    const btVector3 pivotA = wa.inverse() * anchor, pivotB = wb.inverse() * anchor;
    const btVector3 axisA = wa.getBasis().transpose() * axis;
    const btVector3 axisB = wb.getBasis().transpose() * axis;
    auto hinge = std::make_unique<btHingeConstraint>(ra, rb, pivotA, pivotB, axisA, axisB);
    if (h->useLimits)
      hinge->setLimit(h->minAngle * kDeg2Rad, h->maxAngle * kDeg2Rad);
    else
      hinge->setLimit(1, -1);  // lower above upper: free
    j.constraint = std::move(hinge);
  }
  if (!j.constraint) return;
  // Bullet compares an impulse, so the force is multiplied by the step: 500 over 0.02 s gives 10.
  // At 0 Bullet's default threshold, infinity, stays.
  if (breakForce > 0) j.constraint->setBreakingImpulseThreshold(breakForce * stepDt_);
  j.genA = a->generation;
  j.genB = b ? b->generation : 0;
  ra.activate(true);
  if (b) rb.activate(true);
  // Joined bodies do not collide with each other.
  dynamics_->addConstraint(j.constraint.get(), true);
}

void World::breakJoints() {
  std::vector<Component*> broken;
  // Bullet disables a constraint whose impulse reached its threshold. These are gathered first
  // because removeJoint erases from joints_ while this loop would still be walking it.
  for (auto& j : joints_)
    if (j->constraint && !j->constraint->isEnabled()) broken.push_back(j->joint);
  for (Component* c : broken) {
    removeJoint(*c);
    c->destroy();
  }
}

}  // namespace sb::physics::detail
