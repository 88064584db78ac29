// Scene objects and their transforms, reached through small handles.
//
// An Object is an index plus a generation; the empty handle and the handle of a
// destroyed object are both "none". Reading through a none handle raises
// NullReferenceError (see Errors.h), so a scene reference that was never set or
// whose object is gone fails the hook that used it, not the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/math/Math.h"

namespace sb {

class Component;
template <class T>
class Ref;
class Transform;

struct ObjectId {
  uint32_t index = 0;
  uint32_t gen = 0;  // 0 means none
  bool operator==(const ObjectId&) const = default;
};

enum class Space { Self, World };

class Object {
 public:
  Object() = default;
  explicit Object(ObjectId id) : id_(id) {}

  // Creates an empty, active object at the origin (under parent when given).
  static Object create(const std::string& name = "Object", Object parent = {});
  // The first active object with this name, in scene order. A name with "/" is a
  // path from a root object ("Canvas/Pause/Resume"). None when nothing matches.
  static Object find(const std::string& nameOrPath);
  // Like find, but inactive objects count too.
  static Object findIncludingInactive(const std::string& nameOrPath);
  static Object findWithTag(const std::string& tag);  // first active one
  static std::vector<Object> findAllWithTag(const std::string& tag);
  // Copies the object tree of templ (components included, through their copy
  // constructors; registered reference fields that point into the tree are
  // remapped to the copy). The copy is a new root unless a parent is given.
  static Object instantiate(Object templ, Object parent = {});
  // Destroys the object and its children at the end of the frame (after delay
  // seconds of game time when delay > 0). Destroying none does nothing.
  static void destroy(Object o, float delay = 0);
  // Every root object of the scene, in scene order.
  static std::vector<Object> roots();

  ObjectId id() const { return id_; }
  bool alive() const;
  explicit operator bool() const { return alive(); }
  bool operator==(const Object& o) const { return id_ == o.id_; }

  const std::string& name() const;
  void setName(const std::string& name);
  const std::string& tag() const;
  void setTag(const std::string& tag);
  bool compareTag(const std::string& tag) const { return this->tag() == tag; }
  int layer() const;
  void setLayer(int layer);
  // Unique among all objects ever made in this run; stable for the object's life.
  int instanceId() const;

  // For systems that keep their own copy of where objects are (the physics
  // world, the renderer's batches): once an object is watched by a system, every
  // change to its pose, scale, parent or layer adds one to that system's
  // watchedChanges(), for the rest of the object's life. While the count stands
  // still, no object it watches has changed.
  enum class Watcher : uint8_t { Physics, Render };
  void watchChanges(Watcher by = Watcher::Physics) const;
  static uint64_t watchedChanges(Watcher by = Watcher::Physics);

  bool activeSelf() const;
  bool activeInHierarchy() const;  // own flag and every parent's
  void setActive(bool active);

  Transform transform() const;
  Object parent() const;
  // Reparents (none: make a root). keepWorld keeps the world pose.
  void setParent(Object parent, bool keepWorld = true);
  int childCount() const;
  Object child(int i) const;  // IndexError outside 0..childCount-1
  std::vector<Object> children() const;
  // A descendant by name or by "a/b" path below this object, active or not.
  Object findChild(const std::string& path) const;
  // "root/child/grandchild"
  std::string path() const;

  // Keeps this object's root (and so the whole tree) alive across scene loads.
  void keepAcrossLoads();
  bool keptAcrossLoads() const;
  bool pendingDestroy() const;

  template <class T, class... Args>
  T& add(Args&&... args);
  template <class T>
  Ref<T> get() const;
  template <class T>
  Ref<T> getInParent() const;  // this object, then up the parent chain
  template <class T>
  Ref<T> getInChildren(bool includeInactive = false) const;  // this, then depth first
  template <class T>
  std::vector<Ref<T>> getAll() const;
  template <class T>
  std::vector<Ref<T>> getAllInChildren(bool includeInactive = false) const;

  // All components of this object, in the order they were added.
  std::vector<std::shared_ptr<Component>> components() const;

 private:
  void attach(std::shared_ptr<Component> c) const;
  ObjectId id_;
};

// The position, rotation and scale of an object, relative to its parent.
class Transform {
 public:
  Transform() = default;
  explicit Transform(ObjectId id) : id_(id) {}

  Object object() const { return Object(id_); }
  explicit operator bool() const { return object().alive(); }
  bool operator==(const Transform& o) const { return id_ == o.id_; }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Quat localRotation() const;
  void setLocalRotation(Quat q);
  Vec3 eulerAngles() const;  // degrees, each in [0, 360)
  void setEulerAngles(Vec3 deg);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(Vec3 deg);
  Vec3 localScale() const;
  void setLocalScale(Vec3 s);
  // World scale as the product of the scales up the chain (ignores skew).
  Vec3 lossyScale() const;
  void setPositionAndRotation(Vec3 p, Quat q);

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(Vec3 p) const;  // local point to world
  Vec3 inverseTransformPoint(Vec3 p) const;
  Vec3 transformDirection(Vec3 d) const;  // rotation only
  Vec3 inverseTransformDirection(Vec3 d) const;
  Vec3 transformVector(Vec3 v) const;  // rotation and scale
  Vec3 inverseTransformVector(Vec3 v) const;

  void translate(Vec3 d, Space space = Space::Self);
  void rotate(Vec3 eulerDeg, Space space = Space::Self);
  void rotate(Vec3 axis, float angleDeg, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float angleDeg);
  // Turns the forward axis towards target with up as the up hint.
  void lookAt(Vec3 target, Vec3 up = Vec3::up());

  Vec3 forward() const;
  Vec3 up() const;
  Vec3 right() const;

  Transform parent() const;
  void setParent(Transform parent, bool keepWorld = true);
  int childCount() const;
  Transform child(int i) const;
  Transform find(const std::string& path) const;
  // Counts every change of this object's local pose; bodies use it to notice
  // that code moved their object.
  uint64_t version() const;

 private:
  ObjectId id_;
};

}  // namespace sb
