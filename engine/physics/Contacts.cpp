// Contact-begin and trigger-entry events: pairs of colliders are read from
// Bullet's contact manifolds after every sub-step and compared with the pairs
// that touched before; new pairs become events, delivered after the step. A
// grounded wheel touches the collider under it: that pair's contact names the
// wheel collider, not its body's shapes.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace sb::physics::detail {
namespace {

// A solid pair starts touching within this gap (metres); a trigger only once
// the collider is inside it. A pair stays touching while Bullet keeps any point.
constexpr float kTouchGap = 0.01f;

ColliderRec* colliderAt(const btCollisionObject* o, int index) {
  auto* owner = static_cast<const Owner*>(o->getUserPointer());
  if (!owner) return nullptr;
  if (owner->collider) return owner->collider;
  if (!owner->body) return nullptr;
  const auto& children = owner->body->children;
  if (index >= 0 && index < static_cast<int>(children.size())) return children[index];
  return children.size() == 1 ? children.front() : nullptr;
}

Object bodyObject(const ColliderRec& c) {
  return c.body ? c.body->rb->object() : Object{};
}

}  // namespace

namespace {

// Every touching point of this sub-step as (pair, point), the pair's colliders
// ordered by serial, sorted by pair: grounded wheels first, then Bullet's points.
void collectTouchPoints(const std::vector<WheelCollider*>& wheels,
                        btCollisionDispatcher& dispatcher, std::vector<TouchPoint>& now) {
  now.clear();
  auto add = [&](ColliderRec* c0, ColliderRec* c1, float distance, Vec3 point, Vec3 normal) {
    const bool swap = c1->serial < c0->serial;
    ColliderRec* a = swap ? c1 : c0;
    ColliderRec* b = swap ? c0 : c1;
    now.push_back(
        {(uint64_t{a->serial} << 32) | b->serial, a, b, distance, point, swap ? -normal : normal});
  };
  for (WheelCollider* w : wheels) {
    WheelHit hit;
    if (!w->isActiveAndEnabled() || !w->getGroundHit(hit)) continue;
    auto ground = hit.collider.lock();
    ColliderRec* c0 = World::colliderRec(*w);
    ColliderRec* c1 = ground ? World::colliderRec(*ground) : nullptr;
    if (!c0 || !c1 || !c0->registered || !c1->registered) continue;
    add(c0, c1, 0, hit.point, hit.normal);  // the normal points from the ground to the wheel
  }
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderRec* c0 = colliderAt(m->getBody0(), pt.m_index0);
      ColliderRec* c1 = colliderAt(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Bullet's normal points from body 1 towards body 0.
      add(c0, c1, pt.getDistance(),
          sbv((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
          sbv(pt.m_normalWorldOnB));
    }
  }
  std::stable_sort(now.begin(), now.end(),
                   [](const TouchPoint& x, const TouchPoint& y) { return x.key < y.key; });
}

// A collider entering a trigger: the event goes to the trigger's objects.
void triggerEntries(ColliderRec& a, ColliderRec& b, std::vector<PendingEvent>& events) {
  auto entry = [&](ColliderRec& volume, ColliderRec& entering) {
    PendingEvent e;
    e.trigger = true;
    e.receivers[0] = volume.collider->object();
    e.receivers[1] = bodyObject(volume);
    e.entering = Ref<Collider>(*entering.collider);
    events.push_back(std::move(e));
  };
  if (a.trigger) entry(a, b);
  if (b.trigger) entry(b, a);
}

// The velocity of a body's material at world point p before the sub-step (none: at rest).
Vec3 pointVelocity(const ColliderRec& c, Vec3 p) {
  if (!c.body) return {};
  const BodyRec& b = *c.body;
  return b.stepVelocity + cross(b.stepAngularVelocity, p - b.stepCenter);
}

ContactPoint contactPoint(ColliderRec& self, ColliderRec& other, const TouchPoint& t, float sign) {
  return {t.point, t.normal * sign, Ref<Collider>(*self.collider), Ref<Collider>(*other.collider),
          pointVelocity(self, t.point) - pointVelocity(other, t.point)};
}

// A solid pair that starts touching: one event to each side, with the pair's
// points [first, end) and the relative velocity from that side.
void contactEvents(ColliderRec& a, ColliderRec& b, const std::vector<TouchPoint>& now, size_t first,
                   size_t end, std::vector<PendingEvent>& events) {
  auto contact = [&](ColliderRec& self, ColliderRec& other, float sign) {
    PendingEvent e;
    e.key = now[first].key;
    e.sign = sign;
    e.receivers[0] = self.collider->object();
    e.receivers[1] = bodyObject(self);
    Contact& c = e.contact;
    c.collider = Ref<Collider>(*other.collider);
    c.otherObject = other.body ? other.body->rb->object() : other.collider->object();
    if (other.body) c.otherBody = Ref<Rigidbody>(*other.body->rb);
    for (size_t k = first; k < end; ++k)
      c.contacts.push_back(contactPoint(self, other, now[k], sign));
    const Vec3 vSelf = self.body ? self.body->stepVelocity : Vec3{};
    const Vec3 vOther = other.body ? other.body->stepVelocity : Vec3{};
    c.relativeVelocity = vSelf - vOther;
    events.push_back(std::move(e));
  };
  contact(a, b, 1.0f);
  contact(b, a, -1.0f);
}

// Two points closer than this are one point of the contact seen again.
constexpr float kSamePoint = 0.02f;

// A pair that began earlier in this step: the points of this sub-step that its
// events do not hold yet join them.
void joinLaterPoints(ColliderRec& a, ColliderRec& b, const std::vector<TouchPoint>& now,
                     size_t first, size_t end, std::vector<PendingEvent>& events) {
  const uint64_t key = now[first].key;
  for (PendingEvent& e : events) {
    if (e.trigger || e.key != key) continue;
    ColliderRec& self = e.sign > 0 ? a : b;
    ColliderRec& other = e.sign > 0 ? b : a;
    auto& points = e.contact.contacts;
    for (size_t k = first; k < end; ++k) {
      bool known = false;
      for (const ContactPoint& p : points)
        if (distance(p.point, now[k].point) < kSamePoint) known = true;
      if (!known) points.push_back(contactPoint(self, other, now[k], e.sign));
    }
  }
}

}  // namespace

void World::gatherContacts(const std::vector<WheelCollider*>& wheels) {
  // The buffers are kept from step to step.
  std::vector<TouchPoint>& now = touchPoints_;
  collectTouchPoints(wheels, *dispatcher_, now);

  // Pair by pair: a pair that touches now and did not before starts its events.
  std::vector<uint64_t>& touching = touchingNext_;
  touching.clear();
  for (size_t i = 0; i < now.size();) {
    size_t end = i;
    float minDistance = now[i].distance;
    while (end < now.size() && now[end].key == now[i].key) {
      minDistance = std::min(minDistance, now[end].distance);
      ++end;
    }
    const size_t first = i;
    i = end;
    const uint64_t key = now[first].key;
    ColliderRec& a = *now[first].a;
    ColliderRec& b = *now[first].b;
    const bool was = std::binary_search(touching_.begin(), touching_.end(), key);
    const bool trigger = a.trigger || b.trigger;
    if (!was && minDistance > (trigger ? 0.0f : kTouchGap)) continue;
    touching.push_back(key);
    if (was) {
      if (!trigger &&
          std::find(begunThisStep_.begin(), begunThisStep_.end(), key) != begunThisStep_.end())
        joinLaterPoints(a, b, now, first, end, events_);
      continue;
    }
    if (trigger) {
      triggerEntries(a, b, events_);
      continue;
    }
    if (!(a.body && !a.body->kinematic) && !(b.body && !b.body->kinematic)) continue;
    contactEvents(a, b, now, first, end, events_);
    begunThisStep_.push_back(key);
  }
  touching_.swap(touching);  // built in key order
}

void World::deliverEvents() {
  // Handlers may destroy objects, switch them off or load a scene: every
  // reference is checked again before each call.
  std::vector<PendingEvent> events;
  events.swap(events_);
  begunThisStep_.clear();
  for (PendingEvent& e : events) {
    for (int r = 0; r < 2; ++r) {
      Object target = e.receivers[r];
      if (!target.alive() || (r == 1 && target == e.receivers[0])) continue;
      for (auto& comp : target.components()) {
        if (comp->destroyed() || !comp->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<ContactHandler*>(comp.get());
        if (!handler) continue;
        if (e.trigger) {
          auto entering = e.entering.lock();
          if (!entering) break;
          runHook(*comp, "onTriggerEntry", [&] { handler->onTriggerEntry(*entering); });
        } else {
          runHook(*comp, "onContactBegin", [&] { handler->onContactBegin(e.contact); });
        }
      }
    }
  }
}

}  // namespace sb::physics::detail
