// Rigid-body physics: bodies, colliders, contact and trigger events, ray casts,
// joints and wheel colliders, on a fixed step of scaled time.
//
// A Rigidbody on an object makes that object and its children one body: every
// Collider on the object or below it (down to the next Rigidbody) is a shape of
// that body. Colliders with no Rigidbody up their parent chain are static.
//
// Each physics step (see Engine.h for the frame order): the components'
// onPhysicsStep hooks run first; then this subsystem copies moved objects into
// their bodies, steps the wheel colliders and the world, writes the bodies' poses
// back to their objects, and delivers the step's contact-begin and trigger-entry
// events to every ContactHandler component on the objects involved.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace sb {

class Collider;
class Rigidbody;

namespace physics {

namespace detail {
class World;
struct BodyRec;
struct ColliderRec;
struct JointRec;
// The simulation's record of one component. A copied component (an object
// copy) starts without one: it gets its own when it is enabled.
template <class T>
struct Slot {
  Slot() = default;
  Slot(const Slot&) {}
  Slot& operator=(const Slot&) { return *this; }
  std::shared_ptr<T> rec;
};
}  // namespace detail

// One point of a contact, as seen from the object receiving the event.
struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // points from the other collider towards this one
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
  // This body's velocity at the point minus the other's (turning included), just
  // before the sub-step in which the point came into the contact.
  Vec3 relativeVelocity;
};

// A contact-begin event, as seen from the object receiving it.
struct Contact {
  Ref<Collider> collider;    // the other collider
  Object otherObject;        // the other body's object (or the other collider's own
                             // object when that collider has no rigid body)
  Ref<Rigidbody> otherBody;  // empty for static colliders
  // Every point of the pair's contact over the whole physics step: the points of
  // the sub-step it began in, and those that joined in the step's later sub-steps.
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity;  // this body's velocity minus the other's, at the start
};

// Components that implement this receive their object's physics events. Both
// objects of a pair get a contact-begin, each from its own side. The events of
// the colliders of a body go to the components of the body's object and of the
// collider's own object. A wheel collider touching down makes a contact of its
// own with the collider under it (thisCollider is the wheel collider).
class ContactHandler {
 public:
  virtual ~ContactHandler() = default;
  // Once per pair of colliders when they start touching.
  virtual void onContactBegin(const Contact& /*contact*/) {}
  // Once each time a collider enters this object's trigger volume.
  virtual void onTriggerEntry(Collider& /*entering*/) {}
};

struct RayHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> body;  // empty when the collider is static
};

inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;

// The nearest hit along origin + t * direction for t in [0, maxDistance] against
// colliders whose object's layer is in layerMask. Triggers are skipped unless
// hitTriggers. False when nothing is hit.
bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
             uint32_t layerMask = kAllLayers, bool hitTriggers = false);

// The nearest hit along a camera's ray through a pixel (the pointer, for picking
// things in the scene), out to the camera's far clip. Any camera type with
// screenPointToRay(pixel) -> {origin, direction} and farClip serves, so physics
// needs no renderer; with the renderer's camera and the pointer:
//   physics::raycastThroughPixel(*render::Camera::main(), input::mousePosition(), hit)
template <class Camera>
bool raycastThroughPixel(const Camera& camera, Vec2 pixel, RayHit& hit,
                         uint32_t layerMask = kAllLayers) {
  const auto ray = camera.screenPointToRay(pixel);
  return raycast(ray.origin, ray.direction, camera.farClip, hit, layerMask);
}

// Whether layers a and b collide (all pairs do until told otherwise).
void setLayerCollision(int a, int b, bool collide);
bool layersCollide(int a, int b);

Vec3 gravity();  // (0, -9.81, 0) by default
void setGravity(Vec3 g);

// The physics subsystem; the app adds it at start-up.
std::shared_ptr<Subsystem> makePhysicsSubsystem();

}  // namespace physics

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
  SB_COMPONENT(Rigidbody)
 public:
  float mass = 1;
  float drag = 0;  // linear damping per second
  float angularDrag = 0.05f;
  bool isKinematic = false;
  // Decoration only (fish, drifting props): left out of the state hash, so a run
  // that draws and one that does not end in the same hash.
  bool scenery = false;
  bool useGravity = true;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(Vec3 w);
  // Local position of the centre of mass (the shapes' centre until set).
  Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 local);
  Vec3 worldCenterOfMass() const;
  Vec3 position() const;  // the body's pose as the simulation holds it
  Quat rotation() const;

  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 localF, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // Velocity of the body at a world point (linear + angular x offset).
  Vec3 pointVelocity(Vec3 worldPoint) const;

  bool isSleeping() const;
  void sleep();
  void wakeUp();

  // Moves the body to the pose at once (kinematic bodies move smoothly).
  void movePosition(Vec3 p);
  void moveRotation(Quat q);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class physics::detail::World;
  physics::detail::Slot<physics::detail::BodyRec> rec_;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  float friction = 0.6f;
  float bounciness = 0;

  // The rigid body this collider is a shape of (nearest up the parent chain), or
  // empty when it is static.
  Ref<Rigidbody> attachedRigidbody() const;
  // World-space box around the collider.
  void bounds(Vec3& min, Vec3& max) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class physics::detail::World;
  physics::detail::Slot<physics::detail::ColliderRec> rec_;
};

class BoxCollider : public Collider {
  SB_COMPONENT(BoxCollider)
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
  SB_COMPONENT(SphereCollider)
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
  SB_COMPONENT(CapsuleCollider)
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // 0 = X, 1 = Y, 2 = Z axis
};

// A triangle mesh; convex makes it the convex hull of the vertices (and lets it
// sit on a rigid body). A non-convex mesh collider is static only.
class MeshCollider : public Collider {
  SB_COMPONENT(MeshCollider)
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  bool convex = false;
};

// Joins this object's body to connectedBody (or to the world when empty).
class FixedJoint : public Component {
  SB_COMPONENT(FixedJoint)
 public:
  Ref<Rigidbody> connectedBody;
  float breakForce = 0;  // 0: unbreakable
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class physics::detail::World;
  physics::detail::Slot<physics::detail::JointRec> rec_;
};

class HingeJoint : public Component {
  SB_COMPONENT(HingeJoint)
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0, 0, 0};  // local to this object
  Vec3 axis{1, 0, 0};    // local to this object
  bool useLimits = false;
  float minAngle = 0;  // degrees
  float maxAngle = 0;
  float angle() const;  // degrees, current
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class physics::detail::World;
  physics::detail::Slot<physics::detail::JointRec> rec_;
};

}  // namespace sb

#include "engine/physics/WheelCollider.h"
