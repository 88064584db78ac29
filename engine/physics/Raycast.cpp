// Ray casts against the colliders: the nearest hit, by layer, past triggers.
//
// Boxes and spheres are cut exactly here. Bullet casts rays against convex
// shapes iteratively, and against a large ground box its answer wanders by a few
// millimetres from one point to the next: a wheel's spring reads that as bumps,
// and a parked car shakes. Other shapes (capsules, hulls, triangle meshes) go to
// Bullet's own casts.
//
// A pick through the pointer composes the camera's ray with this one (physics
// does not depend on rendering); render::pickThroughPointer does exactly that.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace sb::physics {
namespace detail {
namespace {

struct Best {
  float fraction = 1;  // of the ray's full length
  btVector3 normal{0, 1, 0};
  ColliderRec* collider = nullptr;
};

// The ray from `from` over `delta` against a box of half extents `half` posed at
// `pose`: the entry fraction and the face normal (world). A ray that starts
// inside does not see the box (as with every other shape).
bool rayBox(const btVector3& from, const btVector3& delta, const btTransform& pose,
            const btVector3& half, float& fraction, btVector3& normal) {
  const btTransform inv = pose.inverse();
  const btVector3 o = inv * from;
  const btVector3 d = inv.getBasis() * delta;
  float tEnter = 0, tExit = 1;
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float t0 = (-half[i] - o[i]) / d[i];
    float t1 = (half[i] - o[i]) / d[i];
    float s = -1;  // entering through the face at -half
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      axis = i;
      side = s;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  if (axis < 0) return false;  // started inside
  fraction = tEnter;
  btVector3 n(0, 0, 0);
  n[axis] = side;
  normal = (pose.getBasis() * n).normalized();
  return true;
}

bool raySphere(const btVector3& from, const btVector3& delta, const btVector3& centre, float r,
               float& fraction, btVector3& normal) {
  const btVector3 m = from - centre;
  const float a = delta.length2();
  const float b = m.dot(delta);
  const float c = m.length2() - r * r;
  if (c <= 0) return false;  // started inside
  const float disc = b * b - a * c;
  if (b > 0 || disc < 0) return false;
  const float t = (-b - std::sqrt(disc)) / a;
  if (t > 1) return false;
  fraction = std::max(0.0f, t);
  normal = (m + delta * fraction).normalized();
  return true;
}

// Takes Bullet's answer for one shape.
class OneShape : public btCollisionWorld::RayResultCallback {
 public:
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  btVector3 normal{0, 1, 0};
};

// Walks the broadphase's candidates along the ray and keeps the nearest hit.
class Walk : public btBroadphaseRayCallback {
 public:
  Walk(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers,
       const BodyRec* ignore)
      : from_(from), to_(to), mask_(mask), triggers_(triggers), ignore_(ignore) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i)
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (best.fraction <= 0) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* owner = o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr;
    if (!owner || (ignore_ && owner->body == ignore_)) return true;
    if (owner->collider) {
      ColliderRec* c = owner->collider;
      if ((c->trigger && !triggers_) || !((mask_ >> c->layer) & 1u)) return true;
      test(*o, o->getCollisionShape(), o->getWorldTransform(), c);
      return true;
    }
    if (!owner->body || !owner->body->compound) return true;
    const btCompoundShape& comp = *owner->body->compound;
    const auto& children = owner->body->children;
    const int n = std::min(comp.getNumChildShapes(), static_cast<int>(children.size()));
    for (int i = 0; i < n; ++i) {
      ColliderRec* c = children[i];
      if (!c || !((mask_ >> c->layer) & 1u)) continue;
      test(*o, comp.getChildShape(i), o->getWorldTransform() * comp.getChildTransform(i), c);
    }
    return true;
  }

  Best best;

 private:
  void test(const btCollisionObject& o, const btCollisionShape* shape, const btTransform& pose,
            ColliderRec* c) {
    const btVector3 delta = to_ - from_;
    float f = 1;
    btVector3 n;
    bool hit = false;
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        const auto* box = static_cast<const btBoxShape*>(shape);
        hit = rayBox(from_, delta, pose, box->getHalfExtentsWithMargin(), f, n);
        break;
      }
      case SPHERE_SHAPE_PROXYTYPE: {
        const auto* sphere = static_cast<const btSphereShape*>(shape);
        hit = raySphere(from_, delta, pose.getOrigin(), sphere->getRadius(), f, n);
        break;
      }
      default: {
        OneShape one;
        one.m_closestHitFraction = best.fraction;
        btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
        a.setOrigin(from_);
        b.setOrigin(to_);
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&o), shape, pose, one);
        hit = one.hasHit();
        f = one.m_closestHitFraction;
        n = one.normal.normalized();
      }
    }
    if (hit && f < best.fraction) best = Best{f, n, c};
  }

  btVector3 from_, to_;
  uint32_t mask_;
  bool triggers_;
  const BodyRec* ignore_;
};

bool cast(Vec3 origin, Vec3 dir, float maxDist, RayHit& hit, uint32_t mask, bool triggers,
          const Rigidbody* ignore) {
  hit = RayHit{};
  const float len = dir.length();
  if (!(len > 1e-9f) || !(maxDist > 0) || !std::isfinite(maxDist) || !std::isfinite(len))
    return false;
  dir = dir / len;
  World& w = World::get();
  if (w.structureDirty() && !w.inSubstep()) w.sync();
  const BodyRec* skip = ignore ? &World::bodyRec(*ignore) : nullptr;
  const btVector3 from = bt(origin), to = bt(origin + dir * maxDist);
  Walk walk(from, to, mask, triggers, skip);
  w.dynamics().getBroadphase()->rayTest(from, to, walk);
  if (!walk.best.collider) return false;
  hit.distance = walk.best.fraction * maxDist;
  hit.point = origin + dir * hit.distance;
  hit.normal = sbv(walk.best.normal);
  hit.collider = Ref<Collider>(*walk.best.collider->collider);
  if (walk.best.collider->body) hit.body = Ref<Rigidbody>(*walk.best.collider->body->rb);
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
