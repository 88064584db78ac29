// The Bullet world behind the components: registration and the structure of
// bodies (which colliders make up which compound, where the centre of mass is).
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sb::physics::detail {
namespace {

// Pairs worth a narrow phase: not two static colliders, not two parts of one
// body, not two kinematic/static solids, and only layers that collide.
class Filter : public btOverlapFilterCallback {
 public:
  explicit Filter(const World& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = owner(p0);
    auto* b = owner(p1);
    if (!a || !b) return true;
    // A null body means a static collider. Parts of one body share the same record, so comparing
    // the pointers is enough to keep a body's triggers from meeting its own solids.
    if (!a->body && !b->body) return false;
    if (a->body && a->body == b->body) return false;
    const bool trig =
        (a->collider && a->collider->trigger) || (b->collider && b->collider->trigger);
    const bool dyn = (a->body && !a->body->kinematic) || (b->body && !b->body->kinematic);
    if (!trig && !dyn) return false;
    // One direction is enough, because setLayerCollision keeps the masks symmetric. The shift
    // relies on both layers having been clamped to 0..31 when the owner was filled in.
    return (world_.layerMask(a->layer) >> b->layer) & 1u;
  }

 private:
  static const Owner* owner(btBroadphaseProxy* p) {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr;
  }
  const World& world_;
};

// Surfaces meet with the average of their friction and of their bounciness.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  // Replaces Bullet's default, which multiplies the two: 0.6 against 0.2 gives 0.4 here, not 0.12.
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// The pose leaves scale out, since a btTransform here must stay rigid; scale goes into the shapes
// through buildShape instead.
btTransform rigidPose(Object o) {
  Transform t = o.transform();
  return btTransform(bt(t.rotation()), bt(t.position()));
}

int layerOf(Object o) {
  // Layers index the mask array and serve as shift counts, so an object's layer of 40 is taken as
  // 31 and -2 as 0.
  return std::clamp(o.layer(), 0, kLayerCount - 1);
}

void eraseRec(auto& list, const auto* rec) {
  // The list's shared pointer goes here, so a caller that still uses the record must hold one of
  // its own, as removeBody and removeCollider do. The order of the rest is kept.
  std::erase_if(list, [&](const auto& p) { return p.get() == rec; });
}

}  // namespace

World& World::get() {
  static World w;
  return w;
}

World::World() {
  for (auto& m : layerMasks_) m = kAllLayers;
  // These two callbacks are Bullet globals, so they hold for every Bullet world in the process and
  // survive the world being made anew.
  gCalculateCombinedFrictionCallback = averageFriction;
  gCalculateCombinedRestitutionCallback = averageRestitution;
  createBulletWorld();
}

World::~World() {
  destroyBulletWorld();
}

void World::createBulletWorld() {
  // Each part is handed to the later ones as a bare pointer, so the order of creation matters and
  // destroyBulletWorld takes them down from the world backwards.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), config_.get());
  filter_ = std::make_unique<Filter>(*this);
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  dynamics_->setGravity(bt(gravity_));
  // Static colliders keep their boxes; moved ones are updated one by one.
  dynamics_->setForceUpdateAllAabbs(false);
  // Enough iterations for a car's body resting on a kerb or pushed by another car.
  dynamics_->getSolverInfo().m_numIterations = 20;
}

void World::destroyBulletWorld() {
  // The world goes first: its destructor still uses the broadphase and dispatcher to release the
  // proxies of objects left in it.
  dynamics_.reset();
  filter_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

void World::clear() {
  // Constraints are taken out while their bodies still exist, since removing one also removes the
  // reference Bullet keeps in each body it joins.
  for (auto& j : joints_) {
    if (j->constraint) dynamics_->removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->registered = false;
  }
  for (auto& b : bodies_) {
    // Components may still hold these records after the lists are emptied. Clearing the flags lets
    // addBody and addCollider register them again, and makes a later removal return early.
    b->inWorld = false;
    b->registered = false;
  }
  for (auto& c : colliders_) {
    c->registered = false;
    c->body.reset();
  }
  // Bullet objects go before the world that knows them.
  destroyBulletWorld();
  // These are freed after the old world because its destructor walks the collision objects still
  // listed in it. Shapes follow the objects that point at them.
  for (auto& c : colliders_) {
    c->object.reset();
    c->built = BuiltShape{};
  }
  for (auto& b : bodies_) {
    b->body.reset();
    b->compound.reset();
    b->retired.clear();
  }
  joints_.clear();
  bodies_.clear();
  colliders_.clear();
  placed_.clear();
  wheels_.clear();
  touching_.clear();
  events_.clear();
  nextSerial_ = 1;
  dirty_ = true;
  recsChanged_ = true;
  for (auto& m : layerMasks_) m = kAllLayers;
  gravity_ = {0, -9.81f, 0};
  createBulletWorld();
}

void World::sceneUnloaded() {
  // Events still queued name objects of the scene that has gone. deliverEvents works on a list it
  // has swapped out, so this does not disturb a delivery in progress.
  events_.clear();
  // A scene load that leaves nothing behind starts a fresh Bullet world, so a
  // scene plays the same whatever ran before it.
  if (bodies_.empty() && colliders_.empty() && joints_.empty()) {
    // Touching pairs are keyed by collider serials, and those start again at 1 below. An old key
    // left here could match a new pair and swallow its first event. Unlike clear, gravity and the
    // layer masks are kept.
    touching_.clear();
    destroyBulletWorld();
    createBulletWorld();
    nextSerial_ = 1;
  }
}

void World::reset() {
  for (auto& m : layerMasks_) m = kAllLayers;
  refilter_ = true;
  setGravity({0, -9.81f, 0});
  sceneUnloaded();
}

namespace {
void resetPhysics() {
  World::get().reset();
}
}  // namespace
SB_AREA_RESET(physics, resetPhysics);

void World::setLayerCollision(int a, int b, bool on) {
  // Both halves of the pair are written: for layers 3 and 5, mask 3 changes bit 5 and mask 5
  // changes bit 3. Callers must pass layers in 0..31, as the public function checks.
  const uint32_t ba = 1u << a, bb = 1u << b;
  if (on) {
    layerMasks_[a] |= bb;
    layerMasks_[b] |= ba;
  } else {
    layerMasks_[a] &= ~bb;
    layerMasks_[b] &= ~ba;
  }
  // Bullet consults the filter when it finds an overlapping pair, not for pairs it already holds,
  // so the next sync takes the objects out and adds them again.
  refilter_ = true;
}

void World::setGravity(Vec3 g) {
  gravity_ = g;
  dynamics_->setGravity(bt(g));
  // Bullet's own setGravity passes over sleeping bodies, so the value is also set body by body.
  for (auto& b : bodies_)
    if (b->inWorld) {
      b->gravity = !b->rb->useGravity;  // forces applyBodyProps to set it again
      applyBodyProps(*b);
    }
}

// ---- registration ----------------------------------------------------------

BodyRec& World::bodyRec(const Rigidbody& rb) {
  // The record is made on first use, even for a component that is not enabled, so settings such as
  // a velocity have somewhere to wait until the body enters the world.
  auto& slot = const_cast<Rigidbody&>(rb).rec_;
  if (!slot.rec) slot.rec = std::make_shared<BodyRec>();
  return *slot.rec;
}
ColliderRec* World::colliderRec(const Collider& c) {
  return c.rec_.rec.get();
}
std::shared_ptr<BodyRec> World::bodyShared(const Rigidbody& rb) {
  return rb.rec_.rec;
}
JointRec* World::jointRec(const Component& j) {
  if (auto* f = dynamic_cast<const FixedJoint*>(&j)) return f->rec_.rec.get();
  if (auto* h = dynamic_cast<const HingeJoint*>(&j)) return h->rec_.rec.get();
  return nullptr;
}

void World::addBody(Rigidbody& rb) {
  BodyRec& b = bodyRec(rb);
  if (b.registered) return;
  b.self = rb.weak_from_this();
  b.rb = &rb;
  b.serial = nextSerial_++;
  b.registered = true;
  // No Bullet body is made here. The next sync first resolves which colliders belong to this body,
  // then rebuilds it, so the order in which components are enabled does not matter.
  b.needsRebuild = true;
  bodies_.push_back(rb.rec_.rec);
  dirty_ = true;
  recsChanged_ = true;
}

void World::removeBody(Rigidbody& rb) {
  auto rec = rb.rec_.rec;
  if (!rec || !rec->registered) return;
  BodyRec& b = *rec;
  if (b.inWorld) {
    // The last velocities are copied into the record while the body is still in the world.
    b.velocity = sbv(b.body->getLinearVelocity());
    b.angularVelocity = sbv(b.body->getAngularVelocity());
  }
  removeBodyFromWorld(b);
  for (auto& c : colliders_)
    if (c->body == rec) {
      if (c->object) dynamics_->removeCollisionObject(c->object.get());
      c->object.reset();
      c->body.reset();
      c->childIndex = -1;
      c->hasShape = false;
      // With no body, a collider that now becomes static would look unchanged to resolve, null
      // against null. Clearing placed makes resolve treat it as new and attach it.
      c->placed = false;
    }
  b.children.clear();
  b.triggers.clear();
  b.compound.reset();
  b.retired.clear();
  b.registered = false;
  b.needsRebuild = true;
  eraseRec(bodies_, &b);
  dirty_ = true;
  recsChanged_ = true;
}

void World::addCollider(Collider& c) {
  auto& slot = c.rec_;
  if (!slot.rec) slot.rec = std::make_shared<ColliderRec>();
  ColliderRec& r = *slot.rec;
  if (r.registered) return;
  // A collider enabled again starts from a blank record with a new serial, so its contact keys
  // differ from before and pairs it touches count as new.
  r = ColliderRec{};
  r.self = c.weak_from_this();
  r.collider = &c;
  r.host = c.object();
  r.kind = shapeKindOf(c);
  r.serial = nextSerial_++;
  r.registered = true;
  r.wheel = dynamic_cast<WheelCollider*>(&c) != nullptr;
  r.owner.collider = &r;
  colliders_.push_back(slot.rec);
  dirty_ = true;
  recsChanged_ = true;
}

void World::removeCollider(Collider& c) {
  auto rec = c.rec_.rec;
  if (!rec || !rec->registered) return;
  ColliderRec& r = *rec;
  // Three cases follow: a trigger on a body has its own collision object, a solid is a child of
  // the body's compound, and a static collider has an object but no body. A wheel has neither
  // object nor child index, so it just marks its body for a rebuild.
  if (r.body) {
    BodyRec& b = *r.body;
    if (r.object) {
      dynamics_->removeCollisionObject(r.object.get());
      r.object.reset();
      std::erase(b.triggers, &r);
    } else if (r.childIndex >= 0 && r.childIndex < static_cast<int>(b.children.size())) {
      // The compound still points at the shape until the body is rebuilt.
      b.children[r.childIndex] = nullptr;
      b.retired.push_back(std::move(r.built));
    }
    b.needsRebuild = true;
  } else {
    detachStatic(r);
  }
  r.body.reset();
  r.registered = false;
  r.hasShape = false;
  eraseRec(colliders_, &r);
  dirty_ = true;
  recsChanged_ = true;
}

// ---- structure ---------------------------------------------------------------

namespace {
// The nearest rigid body up the parent chain, when it takes part in the world.
std::shared_ptr<BodyRec> bodyFor(const Collider& c) {
  // The first Rigidbody found ends the search. If it is not registered the collider becomes
  // static; it does not join a body further up.
  for (Object o = c.object(); o.alive(); o = o.parent()) {
    if (auto rb = o.get<Rigidbody>()) {
      auto rec = World::bodyShared(*rb);
      return rec && rec->registered ? rec : nullptr;
    }
  }
  return nullptr;
}
}  // namespace

void World::resolve() {
  dirty_ = false;
  for (auto& cp : colliders_) {
    ColliderRec& c = *cp;
    auto target = bodyFor(*c.collider);
    if (c.wheel) {
      // Wheels have no shape in the compound, so changing the body they press on needs no rebuild.
      c.body = target;
      continue;
    }
    const bool moved = target != c.body;
    if (!moved && !c.stale && c.placed) continue;
    // The old body gives up the collider before the new one takes it. Both are marked, and sync
    // rebuilds them after this loop, once every collider has its final body; a body that loses
    // several shapes is thus rebuilt once.
    if (c.body) {
      c.body->needsRebuild = true;
      if (c.object) {
        dynamics_->removeCollisionObject(c.object.get());
        c.object.reset();
        std::erase(c.body->triggers, &c);
      } else if (c.childIndex >= 0 && c.childIndex < static_cast<int>(c.body->children.size())) {
        c.body->children[c.childIndex] = nullptr;
        c.body->retired.push_back(std::move(c.built));
      }
      c.childIndex = -1;
      c.hasShape = false;
    } else {
      detachStatic(c);
    }
    c.body = target;
    c.stale = false;
    c.placed = true;
    if (target)
      target->needsRebuild = true;
    else
      attachStatic(c);
  }
  jointsDirty_ = true;
}

void World::detachStatic(ColliderRec& c) {
  if (c.object) {
    // What slept on it falls once it is gone.
    btVector3 mn, mx;
    // The box is read before the object goes, as wakeAround needs to know where it was.
    c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), mn, mx);
    dynamics_->removeCollisionObject(c.object.get());
    wakeAround(mn, mx);
  }
  c.object.reset();
  c.built = BuiltShape{};
  c.hasShape = false;
}

void World::attachStatic(ColliderRec& c) {
  recsChanged_ = true;
  const Collider& col = *c.collider;
  Object o = col.object();
  // The hash, signature, trigger flag, layer and scale are the snapshot that checkColliders
  // compares with later. The hash also starts the watch on every object up the chain.
  c.chainHash = chainHash(o, {}, true);
  c.signature = signatureOf(col, c.kind);
  c.trigger = col.isTrigger;
  c.layer = layerOf(o);
  c.scale = o.transform().lossyScale();
  c.hasShape = buildShape(col, c.scale, false, c.built);
  // A collider without a usable shape stays placed but has no object. When its fields or its chain
  // change, checkColliders marks it stale and resolve tries again.
  if (!c.hasShape) return;
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.built.shape.get());
  c.object->setWorldTransform(rigidPose(o) * c.built.offset);
  c.object->setFriction(col.friction);
  c.object->setRestitution(col.bounciness);
  if (c.trigger)
    c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // The owner must be in place before the object is added, because adding it can already make
  // Bullet ask the filter about overlapping pairs.
  c.owner = Owner{nullptr, &c, c.layer};
  c.object->setUserPointer(&c.owner);
  // Asleep, as static things are: Bullet then leaves its box alone every step
  // (a move by code updates it), and two sleeping things never collide.
  c.object->setActivationState(ISLAND_SLEEPING);
  dynamics_->addCollisionObject(c.object.get());
}

void World::removeBodyFromWorld(BodyRec& b) {
  // Constraints point at the Bullet body, so they go first. Trigger objects leave the world but
  // are not freed here.
  dropJoints(b);
  if (b.inWorld && b.body) dynamics_->removeRigidBody(b.body.get());
  for (ColliderRec* t : b.triggers)
    if (t->object) dynamics_->removeCollisionObject(t->object.get());
  b.inWorld = false;
}

namespace {

struct MassFrame {
  btTransform frame;  // centre of mass and principal axes, in object space
  btVector3 inertia;  // along those axes
};

// Mass spread by volume; the centre of mass is where the shapes put it unless set.
MassFrame massFrame(const BodyRec& b, float mass, const std::vector<ColliderRec*>& solids) {
  float volume = 0;
  btVector3 centroid(0, 0, 0);
  for (ColliderRec* c : solids) {
    volume += c->built.volume;
    // The centroid is weighted by volume: volume 1 at x = 0 and volume 3 at x = 2 give (0 + 6) / 4
    // = 1.5.
    centroid += c->inBody.getOrigin() * c->built.volume;
  }
  if (volume > 0) centroid /= volume;
  const btVector3 com = b.comSet ? bt(b.com) : centroid;
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (ColliderRec* c : solids) {
    // Each shape takes its share of the mass by volume: with mass 8, volumes 1 and 3 get 2 and 6.
    const float m = mass * c->built.volume / volume;
    btVector3 local;
    c->built.shape->calculateLocalInertia(m, local);
    const btMatrix3x3& r = c->inBody.getBasis();
    // The shape's diagonal inertia is turned into the body's axes as R * D * R^T, so that tensors
    // of differently rotated shapes can be added.
    tensor += r.scaled(local) * r.transpose();
    const btVector3 d = c->inBody.getOrigin() - com;
    const btMatrix3x3 dd(d.x() * d.x(), d.x() * d.y(), d.x() * d.z(), d.y() * d.x(), d.y() * d.y(),
                         d.y() * d.z(), d.z() * d.x(), d.z() * d.y(), d.z() * d.z());
    const btScalar d2 = d.length2();
    // The parallel axis theorem moves the inertia to the common centre. Masses 2 and 6 at x
    // offsets -1.5 and 0.5 add 2 * 2.25 + 6 * 0.25 = 6 about y and z, and nothing about x.
    tensor += btMatrix3x3(d2, 0, 0, 0, d2, 0, 0, 0, d2) * m - dd * m;
  }
  btMatrix3x3 axes;
  axes.setIdentity();
  // A body with no solid shapes keeps this value and unturned axes; a mass of 10 gives 1 about
  // each axis.
  btVector3 inertia(0.4f * mass * 0.25f, 0.4f * mass * 0.25f, 0.4f * mass * 0.25f);
  if (!solids.empty()) {
    // Bullet stores inertia as three numbers along the body's own axes, so the tensor is made
    // diagonal and the rotation becomes part of the frame. The floor matters because Bullet reads
    // a zero as an axis that cannot turn.
    tensor.diagonalize(axes, 1e-6f, 32);
    inertia = {std::max(tensor[0][0], 1e-6f), std::max(tensor[1][1], 1e-6f),
               std::max(tensor[2][2], 1e-6f)};
  }
  return {btTransform(axes, com), inertia};
}

// The solid shapes as one compound about the centre of mass (an empty shape for
// a body with none); the compound is returned in `compound`.
btCollisionShape* bodyShape(BodyRec& b, const std::vector<ColliderRec*>& solids,
                            std::unique_ptr<btCompoundShape>& compound) {
  const btTransform fromFrame = b.frame.inverse();
  compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
  b.children.clear();
  for (ColliderRec* c : solids) {
    // The index matches the child's place in the compound. Contact points report that index, and
    // colliderAt uses it to find the collider again.
    c->childIndex = static_cast<int>(b.children.size());
    compound->addChildShape(fromFrame * c->inBody, c->built.shape.get());
    b.children.push_back(c);
  }
  if (!solids.empty()) return compound.get();
  if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
  return b.empty.get();
}

// Bullet's body made, or given the new shape and mass; dynamic or kinematic, its
// sleeping, material and fast-motion settings.
void makeBulletBody(BodyRec& b, const Rigidbody& rb, btCollisionShape* shape, float mass,
                    const btVector3& inertia, const btTransform& pose,
                    const std::vector<ColliderRec*>& solids) {
  const bool kinematic = rb.isKinematic;
  if (!b.body) {
    // Bullet expects zero mass and inertia for a body it must not move itself, hence the zeros for
    // kinematic ones. Saved velocities are given to a newly made body; an existing one keeps its
    // own.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape,
                                                  kinematic ? btVector3(0, 0, 0) : inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setLinearVelocity(bt(b.velocity));
    b.body->setAngularVelocity(bt(b.angularVelocity));
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(kinematic ? 0 : mass, kinematic ? btVector3(0, 0, 0) : inertia);
  }
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // The state is forced because the plain setter refuses to leave DISABLE_DEACTIVATION, and a
  // kinematic body turned dynamic would then stay awake for good.
  body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);
  // Slow enough to be at rest: a parked car settles within two seconds.
  body.setSleepingThresholds(0.08f, 0.08f);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  // The world inertia depends on the orientation, so this follows the new pose.
  body.updateInertiaTensor();
  if (!solids.empty()) {
    // A Bullet body has one material for all its shapes, so the first solid in registration order
    // decides it.
    body.setFriction(solids.front()->collider->friction);
    body.setRestitution(solids.front()->collider->bounciness);
    // Swept-sphere motion clamping for fast bodies: half the smallest extent.
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 ext = (mx - mn) * 0.5f;
    // Half extents of 1, 0.5 and 2 give a threshold of 0.5 and a swept radius of 0.4. The floor
    // keeps the threshold above zero, which would turn the clamping off.
    const float r = std::max(std::min({ext.x(), ext.y(), ext.z()}), 0.01f);
    body.setCcdMotionThreshold(r);
    body.setCcdSweptSphereRadius(r * 0.8f);
  }
}

// The body's triggers as collision objects of their own that report and stop nothing.
void addTriggers(btDiscreteDynamicsWorld& dynamics, BodyRec& b,
                 const std::vector<ColliderRec*>& triggers) {
  b.triggers = triggers;
  for (ColliderRec* c : triggers) {
    c->object = std::make_unique<btCollisionObject>();
    c->object->setCollisionShape(c->built.shape.get());
    c->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Kept awake, because Bullet skips pairs in which both sides are inactive, and static
    // colliders are added asleep.
    c->object->forceActivationState(DISABLE_DEACTIVATION);
    // Both fields are set: the body lets the filter reject the trigger's own body, and the
    // collider lets colliderAt answer without a child index.
    c->owner = Owner{&b, c, c->layer};
    c->object->setUserPointer(&c->owner);
    dynamics.addCollisionObject(c->object.get());
  }
}

}  // namespace

// This body's colliders, in registration order, with their shapes built and
// placed in the body's object space: solid ones and triggers apart.
void World::collectShapes(const BodyRec& b, Object o, const btTransform& toObject,
                          std::vector<ColliderRec*>& solids, std::vector<ColliderRec*>& triggers) {
  for (auto& cp : colliders_) {
    ColliderRec& c = *cp;
    if (c.body.get() != &b || c.wheel) continue;
    const Collider& col = *c.collider;
    Object co = col.object();
    c.chainHash = chainHash(co, o, true);
    c.signature = signatureOf(col, c.kind);
    c.trigger = col.isTrigger;
    c.layer = layerOf(co);
    c.object.reset();
    c.childIndex = -1;
    c.scale = co.transform().lossyScale();
    c.hasShape = buildShape(col, c.scale, true, c.built);
    if (!c.hasShape) continue;
    // The pose is relative to the body's object: with no rotation, a body at x = 10, a collider's
    // object at x = 12 and a shape offset of 1 give x = 3.
    c.inBody = toObject * rigidPose(co) * c.built.offset;
    (c.trigger ? triggers : solids).push_back(&c);
  }
}

void World::rebuildBody(BodyRec& b) {
  recsChanged_ = true;
  removeBodyFromWorld(b);
  Rigidbody& rb = *b.rb;
  Object o = rb.object();
  const btTransform objPose = rigidPose(o);

  std::vector<ColliderRec*> solids, triggers;
  collectShapes(b, o, objPose.inverse(), solids, triggers);
  // A mass of zero would make Bullet treat a dynamic body as static, so a small floor is used.
  const float mass = std::max(rb.mass, 1e-4f);
  const MassFrame mf = massFrame(b, mass, solids);
  b.frame = mf.frame;
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = bodyShape(b, solids, compound);
  makeBulletBody(b, rb, shape, mass, mf.inertia, objPose * b.frame, solids);
  // The old compound is freed here, after makeBulletBody has pointed the body at the new shape;
  // the retired shapes it used can go after it.
  b.compound = std::move(compound);
  b.retired.clear();

  b.owner = Owner{&b, nullptr, layerOf(o)};
  b.layer = b.owner.layer;
  b.body->setUserPointer(&b.owner);
  // The component's own value is kept, not the floored one. sync compares the two, and a mass of 0
  // would otherwise cause a rebuild every step.
  b.mass = rb.mass;
  b.kinematic = rb.isKinematic;
  // These values are meant to differ from the component's, so that applyBodyProps sets damping and
  // gravity afresh. It runs after addRigidBody, which puts the world's gravity on the body.
  b.drag = b.angularDrag = -1;
  b.gravity = !rb.useGravity;
  b.scale = o.transform().lossyScale();
  dynamics_->addRigidBody(b.body.get());
  applyBodyProps(b);

  addTriggers(*dynamics_, b, triggers);
  placeTriggers(b);
  b.inWorld = true;
  b.needsRebuild = false;
  b.generation++;
  // Recording the current version and parent hash keeps the next sync from taking this pose for a
  // move made by code.
  b.writtenVersion = o.transform().version();
  b.parentHash = chainHash(o.parent(), {});
  jointsDirty_ = true;
}

void World::placeTriggers(BodyRec& b) {
  if (b.triggers.empty()) return;
  // Bullet's pose is that of the centre-of-mass frame. Undoing the frame gives the object's pose,
  // which the triggers' inBody is measured from.
  const btTransform objPose = b.body->getWorldTransform() * b.frame.inverse();
  for (ColliderRec* c : b.triggers) {
    if (!c->object) continue;
    c->object->setWorldTransform(objPose * c->inBody);
    dynamics_->updateSingleAabb(c->object.get());
  }
}

void World::applyBodyProps(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    // Per-second drag as Bullet's damping: v *= (1 - d)^dt == exp(-drag * dt).
    auto damping = [](float d) {
      // Drag 1 gives damping 0.632, so over 0.02 s the speed is scaled by 0.368^0.02, about 0.98.
      // Negative drag counts as 0.
      return std::clamp(1.0f - std::exp(-std::max(d, 0.0f)), 0.0f, 1.0f);
    };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  }
  if (rb.useGravity != b.gravity) {
    b.gravity = rb.useGravity;
    // The flag keeps Bullet from putting the world's gravity back on a body that has opted out.
    int flags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!rb.useGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(flags);
    body.setGravity(rb.useGravity && !b.kinematic ? bt(gravity_) : btVector3(0, 0, 0));
  }
}

void World::objectPose(const BodyRec& b, Vec3& p, Quat& q) const {
  // The inverse of the placing in rebuildBody, object pose times frame. With no rotation, a centre
  // of mass 0.5 above the object and a body at y = 3 put the object at y = 2.5.
  const btTransform t = b.body->getWorldTransform() * b.frame.inverse();
  p = sbv(t.getOrigin());
  q = sbq(t.getRotation());
}

void World::teleport(BodyRec& b) {
  Object o = b.rb->object();
  // The frame is reused, so this holds while scale and shapes are unchanged; sync chooses
  // rebuildBody when the scale differs. Velocities are left as they are.
  const btTransform pose = rigidPose(o) * b.frame;
  btRigidBody& body = *b.body;
  body.setWorldTransform(pose);
  // Kinematic bodies keep the old pose as the start of their move, so Bullet
  // gives them the velocity of it and they push what they meet.
  if (!b.kinematic) body.setInterpolationWorldTransform(pose);
  body.activate(true);
  dynamics_->updateSingleAabb(&body);
  placeTriggers(b);
  b.writtenVersion = o.transform().version();
  b.parentHash = chainHash(o.parent(), {});
}

void World::applyVelocity(BodyRec& b, Vec3 v) {
  if (b.inWorld) {
    b.body->setLinearVelocity(bt(v));
    b.body->activate(true);
  } else {
    // Outside the world the value waits in the record, and makeBulletBody uses it when it creates
    // the Bullet body.
    b.velocity = v;
  }
}

}  // namespace sb::physics::detail
