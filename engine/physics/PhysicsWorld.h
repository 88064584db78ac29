// Internal to the physics area: the world that holds the Bullet objects behind
// the components, and the pieces the wheel colliders share with it.
//
// Components register themselves when enabled and leave when disabled. The
// structure (which collider belongs to which body) is worked out lazily, at the
// start of the next step or before the next query, so a scene can be built in
// any order. Bullet pointers never leave this area.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"

namespace sb::physics::detail {

// The nearest hit along origin + t * dir (dir unit length) for t in [0, maxDist],
// ignoring every collider of `ignore` (the wheel's own body) and triggers.
bool castRay(Vec3 origin, Vec3 dir, float maxDist, RayHit& hit, const Rigidbody* ignore,
             uint32_t mask = kAllLayers);

inline btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 sbv(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat sbq(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

struct BodyRec;
struct ColliderRec;

// What a Bullet collision object stands for: the compound of a body, or one
// collider (static, or a trigger of its own).
struct Owner {
  BodyRec* body = nullptr;          // set for a body's compound and its triggers
  ColliderRec* collider = nullptr;  // set when the object is one collider
  int layer = 0;
};

// A shape made from a collider at the scale its object has.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;             // the triangles a mesh shape reads
  btTransform offset = btTransform::getIdentity();  // in the collider object's frame
  float volume = 0;
};
// False when the collider gives no shape (a wheel, or an empty mesh).
bool buildShape(const Collider& c, Vec3 scale, bool onBody, BuiltShape& out);

// Which shape class a collider is, worked out once when it registers.
enum class ShapeKind { Box, Sphere, Capsule, Mesh, Other };
ShapeKind shapeKindOf(const Collider& c);
// A hash of the fields a collider's shape is built from.
uint64_t signatureOf(const Collider& c, ShapeKind kind);
inline uint64_t signatureOf(const Collider& c) {
  return signatureOf(c, shapeKindOf(c));
}

struct ColliderRec {
  std::weak_ptr<Component> self;
  Collider* collider = nullptr;  // valid while registered
  Object host;                   // the collider's own object
  ShapeKind kind = ShapeKind::Other;
  uint32_t serial = 0;  // registration order: pair keys and stable iteration
  bool wheel = false;
  // A wheel's share of its body: the body's wheels, and how many of the others
  // were on the ground after the last sub-step.
  int bodyWheels = 1;
  int othersGrounded = 0;
  bool registered = false;
  std::shared_ptr<BodyRec> body;  // empty: static
  BuiltShape built;
  bool hasShape = false;
  btTransform inBody = btTransform::getIdentity();  // shape pose in the body's frame
  int childIndex = -1;                              // in the body's compound
  // Static colliders and triggers are Bullet objects of their own.
  std::unique_ptr<btCollisionObject> object;
  Owner owner;
  // What the shape was built from, to notice changes.
  uint64_t chainHash = 0;  // parents, versions: up to the body's object, or to the root
  uint64_t signature = 0;  // the collider's own fields
  Vec3 scale{1, 1, 1};
  int layer = 0;
  bool trigger = false;
  bool placed = false;  // given to a body or made a static object
  bool stale = false;   // changed since placed
};

struct BodyRec {
  std::weak_ptr<Component> self;
  Rigidbody* rb = nullptr;  // valid while registered
  uint32_t serial = 0;
  bool registered = false;
  bool inWorld = false;
  bool needsRebuild = true;
  uint32_t generation = 0;  // bumps on every rebuild (joints rebuild too)
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderRec*> children;  // compound child index -> collider (null once gone)
  std::vector<ColliderRec*> triggers;
  std::vector<BuiltShape> retired;  // shapes of colliders gone since the last rebuild
  Owner owner;
  // Centre-of-mass frame relative to the object's position and rotation.
  btTransform frame = btTransform::getIdentity();
  bool comSet = false;
  Vec3 com;
  // What the body was last given.
  float mass = -1, drag = -1, angularDrag = -1;
  bool kinematic = false, gravity = true;
  int layer = 0;
  Vec3 scale{1, 1, 1};
  uint64_t writtenVersion = ~0ull;
  uint64_t parentHash = 0;
  // Force and torque from game code, applied over every sub-step of the next step.
  Vec3 force, torque;
  // Velocity while the body is not in the world yet.
  Vec3 velocity, angularVelocity;
  // Velocities and the centre of mass before the current sub-step (contact
  // relative velocities).
  Vec3 stepVelocity, stepAngularVelocity, stepCenter;
  // Sub-stepping asked for by a wheel collider, shared by all the body's wheels.
  bool substepsSet = false;
  float substepThreshold = 5;
  int stepsBelow = 1, stepsAbove = 1;
};

struct JointRec {
  std::weak_ptr<Component> self;
  Component* joint = nullptr;
  uint32_t serial = 0;
  bool registered = false;
  std::unique_ptr<btTypedConstraint> constraint;
  std::shared_ptr<BodyRec> a, b;
  uint32_t genA = 0, genB = 0;
};

// One touching point of a sub-step: the pair (colliders ordered by serial), its
// gap, the point and the normal from b towards a.
struct TouchPoint {
  uint64_t key;
  ColliderRec* a;
  ColliderRec* b;
  float distance;
  Vec3 point, normal;
};

// An event gathered during a step, delivered after it.
struct PendingEvent {
  bool trigger = false;
  uint64_t key = 0;        // the pair, for points that join in later sub-steps
  float sign = 1;          // +1: the event of the pair's collider a, -1: of b
  Object receivers[2];     // the collider's own object and its body's object
  Contact contact;         // contact-begin
  Ref<Collider> entering;  // trigger-entry
};

class World {
 public:
  static World& get();
  World();
  ~World();

  // Registration from the components' hooks.
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addJoint(Component& j);
  void removeJoint(Component& j);
  static BodyRec& bodyRec(const Rigidbody& rb);
  // The body's record as shared by its colliders and joints (empty before enabling).
  static std::shared_ptr<BodyRec> bodyShared(const Rigidbody& rb);
  static ColliderRec* colliderRec(const Collider& c);
  static JointRec* jointRec(const Component& j);

  // Brings the Bullet world in line with the scene (structure, moved objects).
  void sync();
  void step(float dt);
  // Drops everything and starts a fresh Bullet world (engine reset).
  void clear();
  // After a scene load: forgets pairs and events of objects that are gone.
  void sceneUnloaded();
  // A reset engine's world: default gravity, every layer meeting every layer, and
  // (with nothing left in it) a fresh Bullet world.
  void reset();

  bool inSubstep() const { return inSubstep_; }
  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
  uint32_t layerMask(int layer) const { return layerMasks_[layer]; }
  void setLayerCollision(int a, int b, bool on);
  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);

  // Teleports the body to its object's current pose.
  void teleport(BodyRec& b);
  // The pose of a body's object as the simulation holds it.
  void objectPose(const BodyRec& b, Vec3& p, Quat& q) const;
  void applyVelocity(BodyRec& b, Vec3 v);
  bool structureDirty() const { return dirty_; }

 private:
  void createBulletWorld();
  void destroyBulletWorld();
  void resolve();
  void rebuildBody(BodyRec& b);
  void collectShapes(const BodyRec& b, Object o, const btTransform& toObject,
                     std::vector<ColliderRec*>& solids, std::vector<ColliderRec*>& triggers);
  void removeBodyFromWorld(BodyRec& b);
  void attachStatic(ColliderRec& c);
  void detachStatic(ColliderRec& c);
  void applyBodyProps(BodyRec& b);
  void placeTriggers(BodyRec& b);
  void checkColliders();
  void checkWheel(ColliderRec& c);
  bool fieldsUnchanged() const;
  void listColliders();
  void wakeAround(const btVector3& min, const btVector3& max);
  void syncJoints();
  void dropJoints(const BodyRec& b);
  void refilter();
  void gatherContacts(const std::vector<WheelCollider*>& wheels);
  void deliverEvents();
  void shareWheels(const std::vector<WheelCollider*>& wheels);
  void writeBack(const std::vector<char>& wasActive);
  void breakJoints();
  void buildJoint(JointRec& j, std::shared_ptr<BodyRec> a, std::shared_ptr<BodyRec> b);
  // A hash of the objects from o up to (not including) stop and their transform
  // versions. With watch, each of them is watched (Object::watchChanges) from
  // then on, as a collider's chain must be.
  static uint64_t chainHash(Object o, Object stop, bool watch = false);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  std::vector<std::shared_ptr<BodyRec>> bodies_;
  std::vector<std::shared_ptr<ColliderRec>> colliders_;
  std::vector<std::shared_ptr<JointRec>> joints_;
  // The placed colliders other than wheels, with what their shapes were built
  // from, and the wheels: both in registration order, listed again at the end
  // of a sync once any record has changed.
  struct Placed {
    const Collider* collider;
    ShapeKind kind;
    bool trigger;
    uint64_t signature;
  };
  std::vector<Placed> placed_;
  std::vector<ColliderRec*> wheels_;
  bool recsChanged_ = true;
  uint64_t watchedSeen_ = ~0ull;  // Object::watchedChanges() at the last check
  uint64_t wheelsSeen_ = ~0ull;   // hierarchyVersion() when the wheels' bodies were looked up
  uint32_t nextSerial_ = 1;
  bool dirty_ = true;
  bool jointsDirty_ = false;
  bool refilter_ = false;
  bool inSubstep_ = false;
  float stepDt_ = 0.02f;
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t layerMasks_[kLayerCount];

  // Pairs of colliders touching after the last sub-step, keyed by their serials,
  // in key order; and the buffers the next sub-step builds its own in.
  std::vector<uint64_t> touching_, touchingNext_;
  std::vector<TouchPoint> touchPoints_;
  std::vector<PendingEvent> events_;
  // Pairs that began touching in this step: their events take the points that
  // join in the step's later sub-steps.
  std::vector<uint64_t> begunThisStep_;
};

}  // namespace sb::physics::detail
