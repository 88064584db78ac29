// Ray casts against the colliders: the nearest hit, by layer, past triggers.
//
// A pick through the pointer composes the camera's ray with this one:
//   render::Ray r = camera.screenPointToRay(pixel);
//   physics::raycast(r.origin, r.direction, camera.farClip, hit, mask);
// (physics does not depend on rendering).
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace sb::physics {
namespace detail {
namespace {

class NearestHit : public btCollisionWorld::RayResultCallback {
 public:
  NearestHit(uint32_t mask, bool triggers, const BodyRec* ignore)
      : mask_(mask), triggers_(triggers), ignore_(ignore) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* owner = o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr;
    if (!owner) return false;
    if (ignore_ && owner->body == ignore_) return false;
    if (owner->collider) {
      if (owner->collider->trigger && !triggers_) return false;
      return (mask_ >> owner->collider->layer) & 1u;
    }
    return owner->body != nullptr;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    auto* owner = static_cast<const Owner*>(r.m_collisionObject->getUserPointer());
    ColliderRec* c = owner->collider;
    if (!c && owner->body) {
      // A body's compound: the child hit is the shape index Bullet reports.
      const auto& children = owner->body->children;
      const int i = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      if (i >= 0 && i < static_cast<int>(children.size()))
        c = children[i];
      else if (children.size() == 1)
        c = children.front();
    }
    if (!c || !((mask_ >> c->layer) & 1u)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorld ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    collider = c;
    return r.m_hitFraction;
  }

  btVector3 normal;
  ColliderRec* collider = nullptr;

 private:
  uint32_t mask_;
  bool triggers_;
  const BodyRec* ignore_;
};

bool cast(Vec3 origin, Vec3 dir, float maxDist, RayHit& hit, uint32_t mask, bool triggers,
          const Rigidbody* ignore) {
  hit = RayHit{};
  const float len = dir.length();
  if (!(len > 1e-9f) || !(maxDist > 0) || !std::isfinite(maxDist)) return false;
  dir = dir / len;
  World& w = World::get();
  if (w.structureDirty() && !w.inSubstep()) w.sync();
  const BodyRec* skip = ignore ? &World::bodyRec(*ignore) : nullptr;
  NearestHit cb(mask, triggers, skip);
  const btVector3 from = bt(origin), to = bt(origin + dir * maxDist);
  w.dynamics().rayTest(from, to, cb);
  if (!cb.collider) return false;
  hit.distance = cb.m_closestHitFraction * maxDist;
  hit.point = origin + dir * hit.distance;
  hit.normal = sbv(cb.normal).normalized();
  hit.collider = Ref<Collider>(*cb.collider->collider);
  if (cb.collider->body) hit.body = Ref<Rigidbody>(*cb.collider->body->rb);
  return true;
}

}  // namespace

bool castRay(Vec3 origin, Vec3 dir, float maxDist, RayHit& hit, const Rigidbody* ignore,
             uint32_t mask) {
  return cast(origin, dir, maxDist, hit, mask, false, ignore);
}

}  // namespace detail

bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, uint32_t layerMask,
             bool hitTriggers) {
  return detail::cast(origin, direction, maxDistance, hit, layerMask, hitTriggers, nullptr);
}

}  // namespace sb::physics
