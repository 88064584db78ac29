// One physics step: moved objects into their bodies, the wheel colliders and the
// world sub-step by sub-step, poses back into the objects, then the events.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace sb::physics::detail {
namespace {

// Wheels split a step into sub-steps when they ask for it.
template <class W>
int substepsOf(const W& w) {
  if constexpr (requires { w.substepCount(); })
    return w.substepCount();
  else
    return 1;
}

constexpr int kMaxSubsteps = 100;  // as a wheel collider allows

}  // namespace

uint64_t World::chainHash(Object o, Object stop, bool watch) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull + (h >> 29); };
  // The parent of a live object is alive; only the first needs asking.
  for (Object p = o; p.id().gen != 0 && !(p == stop) && (p.id() != o.id() || p.alive());
       p = p.parent()) {
    mix(p.id().index);
    mix(p.id().gen);
    mix(p.transform().version());
    if (watch) p.watchChanges();
  }
  return h;
}

void World::checkWheel(ColliderRec& c) {
  // A wheel moved under another body takes that body's weight from then on.
  auto rb = c.host.getInParent<Rigidbody>().lock();
  auto want = rb ? bodyShared(*rb) : nullptr;
  if (want && !want->registered) want = nullptr;
  if (want != c.body) dirty_ = true;
}

bool World::fieldsUnchanged() const {
  for (const Placed& p : placed_)
    if (p.trigger != p.collider->isTrigger || p.signature != signatureOf(*p.collider, p.kind))
      return false;
  return true;
}

void World::listColliders() {
  recsChanged_ = false;
  placed_.clear();
  wheels_.clear();
  for (auto& cp : colliders_) {
    ColliderRec& c = *cp;
    if (c.wheel)
      wheels_.push_back(&c);
    else if (c.placed)
      placed_.push_back({c.collider, c.kind, c.trigger, c.signature});
  }
}

void World::checkColliders() {
  // Every object up a collider's chain is watched from the time its hash is
  // taken. While no watched object has changed since the last check, the
  // chains, scales and layers are as they were: only the colliders' own fields
  // need a look. (A collider on a body's own object has an empty chain; that
  // object's layer and pose are the body's, checked in sync.)
  const uint64_t changes = Object::watchedChanges();
  const bool moved = changes != watchedSeen_;
  watchedSeen_ = changes;
  // A wheel's body is the nearest one up its parent chain: while the hierarchy
  // stands (and no body came or went, which lists the records again) it is the
  // one found last time.
  const uint64_t hierarchy = hierarchyVersion();
  if (!moved && !recsChanged_ && fieldsUnchanged()) {
    if (hierarchy != wheelsSeen_)
      for (ColliderRec* w : wheels_) checkWheel(*w);
    wheelsSeen_ = hierarchy;
    return;
  }
  wheelsSeen_ = hierarchy;
  for (auto& cp : colliders_) {
    ColliderRec& c = *cp;
    if (c.wheel) {
      checkWheel(c);
      continue;
    }
    if (!c.placed) continue;
    const Collider& col = *c.collider;
    const Object co = c.host;
    // An unchanged hash is an unchanged chain, watched since it was taken.
    const uint64_t h = chainHash(co, c.body ? c.body->rb->object() : Object{});
    const bool sameShape = c.trigger == col.isTrigger && c.signature == signatureOf(col, c.kind) &&
                           c.layer == std::clamp(co.layer(), 0, kLayerCount - 1);
    if (sameShape && h == c.chainHash) continue;
    // A new parent chain may put the collider on another body.
    if (h != c.chainHash) dirty_ = true;
    if (c.body) {
      c.body->needsRebuild = true;
    } else if (sameShape && c.object && co.transform().lossyScale() == c.scale) {
      // A static collider moved by code: move it in place, and wake what sleeps
      // where it was or where it is now.
      btVector3 oldMin, oldMax, newMin, newMax;
      c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), oldMin, oldMax);
      Transform t = co.transform();
      c.object->setWorldTransform(btTransform(bt(t.rotation()), bt(t.position())) * c.built.offset);
      dynamics_->updateSingleAabb(c.object.get());
      c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), newMin, newMax);
      wakeAround(oldMin, oldMax);
      wakeAround(newMin, newMax);
      c.chainHash = chainHash(co, {}, true);
    } else {
      c.stale = true;
      dirty_ = true;
    }
  }
}

void World::wakeAround(const btVector3& min, const btVector3& max) {
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  for (auto& b : bodies_) {
    if (!b->inWorld || b->body->isActive()) continue;
    btVector3 mn, mx;
    b->body->getAabb(mn, mx);
    if (TestAabbAgainstAabb2(mn - pad, mx + pad, min, max)) b->body->activate(true);
  }
}

void World::refilter() {
  refilter_ = false;
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    dynamics_->removeRigidBody(b->body.get());
    dynamics_->addRigidBody(b->body.get());
    b->gravity = !b->rb->useGravity;  // addRigidBody set the world's gravity again
    applyBodyProps(*b);
  }
  for (auto& c : colliders_)
    if (c->object) {
      dynamics_->removeCollisionObject(c->object.get());
      dynamics_->addCollisionObject(c->object.get());
    }
}

void World::sync() {
  if (refilter_) refilter();
  checkColliders();
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->rb;
    Object o = rb.object();
    if (rb.mass != b->mass || rb.isKinematic != b->kinematic ||
        std::clamp(o.layer(), 0, kLayerCount - 1) != b->layer)
      b->needsRebuild = true;
    else
      applyBodyProps(*b);
  }
  if (dirty_) resolve();
  for (auto& b : bodies_) {
    if (b->needsRebuild) {
      rebuildBody(*b);
      continue;
    }
    Object o = b->rb->object();
    Transform t = o.transform();
    if (t.version() == b->writtenVersion && chainHash(o.parent(), {}) == b->parentHash) continue;
    if (t.lossyScale() != b->scale)
      rebuildBody(*b);
    else
      teleport(*b);
  }
  syncJoints();
  if (recsChanged_) listColliders();
}

void World::step(float dt) {
  stepDt_ = dt;
  sync();
  std::vector<WheelCollider*> wheels;
  int n = 1;
  for (ColliderRec* c : wheels_)
    if (c->collider->isActiveAndEnabled()) {
      auto* w = static_cast<WheelCollider*>(c->collider);
      wheels.push_back(w);
      n = std::max(n, substepsOf(*w));
    }
  n = std::min(n, kMaxSubsteps);
  const float h = dt / static_cast<float>(n);

  std::vector<char> wasActive(bodies_.size());
  for (size_t i = 0; i < bodies_.size(); ++i)
    wasActive[i] = bodies_[i]->inWorld && bodies_[i]->body->isActive();

  for (int i = 0; i < n; ++i) {
    for (auto& b : bodies_) {
      if (!b->inWorld) continue;
      btRigidBody& body = *b->body;
      b->stepVelocity = sbv(body.getLinearVelocity());
      b->stepAngularVelocity = sbv(body.getAngularVelocity());
      b->stepCenter = sbv(body.getCenterOfMassPosition());
      if (b->kinematic) continue;
      if (b->force != Vec3{}) body.applyCentralForce(bt(b->force));
      if (b->torque != Vec3{}) body.applyTorque(bt(b->torque));
    }
    shareWheels(wheels);
    inSubstep_ = true;
    for (WheelCollider* w : wheels)
      if (w->isActiveAndEnabled()) runHook(*w, "simulate", [&] { w->simulate(h); });
    inSubstep_ = false;
    dynamics_->stepSimulation(h, 0);
    for (auto& b : bodies_)
      if (b->inWorld) placeTriggers(*b);
    gatherContacts(wheels);
  }
  for (auto& b : bodies_) b->force = b->torque = Vec3{};
  writeBack(wasActive);
  breakJoints();
  deliverEvents();
}

void World::shareWheels(const std::vector<WheelCollider*>& wheels) {
  for (WheelCollider* w : wheels) {
    ColliderRec* r = colliderRec(*w);
    if (!r) continue;
    r->bodyWheels = 1;
    r->othersGrounded = 0;
    if (!r->body) continue;
    r->bodyWheels = 0;
    for (WheelCollider* o : wheels) {
      ColliderRec* q = colliderRec(*o);
      if (!q || q->body != r->body) continue;
      ++r->bodyWheels;
      if (o != w && o->isGrounded()) ++r->othersGrounded;
    }
  }
}

void World::writeBack(const std::vector<char>& wasActive) {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec& b = *bodies_[i];
    if (!b.inWorld || b.kinematic) continue;
    if (!(i < wasActive.size() && wasActive[i]) && !b.body->isActive()) continue;
    Vec3 p;
    Quat q;
    objectPose(b, p, q);
    Transform t = b.rb->object().transform();
    t.setPositionAndRotation(p, q);
    b.writtenVersion = t.version();
  }
}

}  // namespace sb::physics::detail
