// The collider components: the base's registration with the simulation, and the
// fields of the four shapes (the shapes themselves are built in Shapes.cpp).
#include "engine/physics/PhysicsWorld.h"

namespace sb {

using PWorld = physics::detail::World;

namespace {
template <class T>
void colliderFields(ClassBuilder<T>& r) {
  // For an inherited member, &T::isTrigger has the base class's member-pointer type. These typed
  // locals convert it to T's before r.field sees it.
  bool T::*trigger = &T::isTrigger;
  float T::*friction = &T::friction;
  float T::*bounciness = &T::bounciness;
  r.field("isTrigger", trigger);
  r.field("friction", friction);
  r.field("bounciness", bounciness);
}
}  // namespace

SB_REFLECT(BoxCollider) {
  colliderFields(r);
  r.field("center", &BoxCollider::center);
  r.field("size", &BoxCollider::size);
}

SB_REFLECT(SphereCollider) {
  colliderFields(r);
  r.field("center", &SphereCollider::center);
  r.field("radius", &SphereCollider::radius);
}

SB_REFLECT(CapsuleCollider) {
  colliderFields(r);
  r.field("center", &CapsuleCollider::center);
  r.field("radius", &CapsuleCollider::radius);
  r.field("height", &CapsuleCollider::height);
  r.field("direction", &CapsuleCollider::direction);
}

SB_REFLECT(MeshCollider) {
  colliderFields(r);
  r.field("convex", &MeshCollider::convex);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
  return object().getInParent<Rigidbody>();
}

// Gives the world-space axis-aligned box from whichever Bullet shape currently represents this
// collider: its own collision object, or one child of its body's compound.
void Collider::bounds(Vec3& min, Vec3& max) const {
  using physics::detail::sbv;
  PWorld& w = PWorld::get();
  // Pending structural changes are applied before the record is read, but not in the middle of a
  // substep.
  if (w.structureDirty() && !w.inSubstep()) w.sync();
  const physics::detail::ColliderRec* c = PWorld::colliderRec(*this);
  btVector3 mn, mx;
  if (c && c->registered && c->object) {
    c->object->getCollisionShape()->getAabb(c->object->getWorldTransform(), mn, mx);
  } else if (c && c->registered && c->body && c->body->inWorld && c->childIndex >= 0 &&
             c->body->compound && c->childIndex < c->body->compound->getNumChildShapes()) {
    const btCompoundShape& comp = *c->body->compound;
    // The child transform is relative to the body, so it is applied first: an unrotated body at x
    // = 10 with a child at x = 2 puts the shape at x = 12.
    const btTransform t =
        c->body->body->getWorldTransform() * comp.getChildTransform(c->childIndex);
    comp.getChildShape(c->childIndex)->getAabb(t, mn, mx);
  } else {
    // With no registered shape to measure, the box collapses to a point at the transform's
    // position.
    min = max = transform().position();
    return;
  }
  min = sbv(mn);
  max = sbv(mx);
}

void Collider::onEnable() {
  PWorld::get().addCollider(*this);
}
void Collider::onDisable() {
  PWorld::get().removeCollider(*this);
}
void Collider::onDestroy() {
  PWorld::get().removeCollider(*this);
}

}  // namespace sb
