// Components: behaviour attached to scene objects, called by the engine at fixed
// moments of the frame (see Engine.h for the order).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace sb {

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // A copy (object copies) takes the field values and the enabled flag only.
  Component(const Component& o) : std::enable_shared_from_this<Component>(), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The object this component sits on. Raises NullReferenceError once the
  // component is destroyed, even while a class-wide reference keeps it readable.
  Object object() const;
  Transform transform() const { return object().transform(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Created, enabled, not destroyed and its object active in the hierarchy.
  bool isActiveAndEnabled() const {
    return created_ && enabled_ && !destroyed_ && inActiveHierarchy_;
  }
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }
  bool created() const { return created_; }

  // Destroys this component at the end of the frame.
  void destroy();

  virtual const ClassInfo& classInfo() const = 0;
  const std::string& className() const { return classInfo().name; }
  virtual std::shared_ptr<Component> clone() const = 0;

  // Runs a registered operation by name, as a button or a timed invoke would.
  // An unknown name, or an argument count that does not fit, writes one log line
  // and does nothing. Errors raised by the operation are caught and logged.
  bool call(const std::string& op, std::optional<int> arg = std::nullopt);

  // Timed invoke by name in game time: once after delay, or first after delay and
  // then every period. Ends when the component is destroyed.
  void invoke(const std::string& op, float delay);
  void invokeRepeating(const std::string& op, float delay, float period);
  void cancelInvoke(const std::string& op = "");  // "" cancels all of this component's
  bool isInvoking(const std::string& op = "") const;

  // Rises with every component made: the order of componentsView().
  uint64_t creationOrder() const { return order_; }

  // Hooks. Only components of active objects get them.
  virtual void onCreate() {}   // once, when its object is first active
  virtual void onStart() {}    // once, before its first frame step
  virtual void onEnable() {}   // after onCreate, and each time it is switched on
  virtual void onDisable() {}  // each time it is switched off, and before destroy
  virtual void onDestroy() {}  // once, if it was created
  // Frees what the component owns (its own meshes, material copies, textures).
  // Runs once when the component goes, after onDestroy when it was created, and
  // just the same when it never was: what a scene builder handed a component on
  // an object that never became active is freed with it.
  virtual void onRelease() {}
  // The base versions of the four repeating hooks note that the class has none, and
  // the frame passes the component by from then on (so an override must not call
  // them).
  virtual void onPhysicsStep() { markIdle(kIdlePhysicsStep); }  // every physics step
  virtual void onFrame() { markIdle(kIdleFrame); }              // every frame
  virtual void onLateFrame() { markIdle(kIdleLateFrame); }      // after timed invokes
  virtual void onGui() { markIdle(kIdleGui); }                  // the GUI pass, after rendering

  static constexpr uint8_t kIdlePhysicsStep = 1, kIdleFrame = 2, kIdleLateFrame = 4, kIdleGui = 8,
                           kIdleAll = 15;

 private:
  friend class World;
  ObjectId owner_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  uint8_t idleHooks_ = 0;  // kIdle* bits of the hooks the class does not have
  void markIdle(uint8_t bit) { idleHooks_ |= bit; }
  bool enableNotified_ = false;
  // Its object's active-in-hierarchy state, kept by the world on every switch and
  // move: the frame's passes read it here rather than climb the parents.
  bool inActiveHierarchy_ = false;
  uint64_t order_ = 0;
};

// Runs fn as the hook `hook` of component c: ScriptErrors and other exceptions are
// caught and logged as "<kind> in <Class>.<hook>: <what>". Returns false if it threw.
bool runHook(const Component& c, const char* hook, const std::function<void()>& fn);

// A checked, non-owning reference to a component. Empty or destroyed: reading
// through it raises NullReferenceError.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T& c) : ptr_(std::static_pointer_cast<T>(c.shared_from_this())) {}
  explicit Ref(const std::shared_ptr<T>& c) : ptr_(c) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& o) : ptr_(o.weak()) {}

  bool alive() const {
    auto p = ptr_.lock();
    return p && !p->destroyed();
  }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T& get() const {
    auto p = ptr_.lock();
    if (!p || p->destroyed())
      throw NullReferenceError(std::string("reference is ") + (p ? "destroyed" : "empty"));
    return *p;
  }
  // Null when empty or destroyed; never owning.
  std::shared_ptr<T> lock() const {
    auto p = ptr_.lock();
    return (p && !p->destroyed()) ? p : nullptr;
  }
  const std::weak_ptr<T>& weak() const { return ptr_; }
  bool operator==(const Ref& o) const { return ptr_.lock() == o.ptr_.lock(); }
  // The object of the referenced component (raises when empty/destroyed).
  Object object() const { return get().object(); }

 private:
  std::weak_ptr<T> ptr_;
};

// A class-wide current-instance reference. It keeps the component's own fields
// readable after its object has been destroyed; reaching the object through it
// (object(), transform()) then raises NullReferenceError.
template <class T>
class Instance {
 public:
  void set(T& c) { ptr_ = std::static_pointer_cast<T>(c.shared_from_this()); }
  void reset() { ptr_.reset(); }
  bool empty() const { return !ptr_; }
  // Set and its component not destroyed.
  bool alive() const { return ptr_ && !ptr_->destroyed(); }
  T& operator*() const { return get(); }
  T* operator->() const { return &get(); }
  T& get() const {
    if (!ptr_) throw NullReferenceError("class instance was never set");
    return *ptr_;
  }

 private:
  std::shared_ptr<T> ptr_;
};

namespace detail {
void attachComponent(ObjectId owner, std::shared_ptr<Component> c);
}

template <class T, class... Args>
T& Object::add(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_shared<T>(std::forward<Args>(args)...);
  T& ref = *c;
  detail::attachComponent(id_, std::move(c));
  return ref;
}

template <class T>
Ref<T> Object::get() const {
  for (auto& c : components())
    if (auto t = std::dynamic_pointer_cast<T>(c); t && !t->destroyed()) return Ref<T>(t);
  return {};
}

template <class T>
Ref<T> Object::getInParent() const {
  // get() on this object first: a none handle raises, as every other read does.
  for (Object o = *this;; o = o.parent()) {
    if (auto r = o.get<T>()) return r;
    if (!o.parent().alive()) return {};
  }
}

template <class T>
Ref<T> Object::getInChildren(bool includeInactive) const {
  if (!activeInHierarchy() && !includeInactive) return {};  // raises on a none handle
  if (auto r = get<T>()) return r;
  for (Object ch : children())
    if (auto r = ch.getInChildren<T>(includeInactive)) return r;
  return {};
}

template <class T>
std::vector<Ref<T>> Object::getAll() const {
  std::vector<Ref<T>> out;
  for (auto& c : components())
    if (auto t = std::dynamic_pointer_cast<T>(c); t && !t->destroyed()) out.emplace_back(t);
  return out;
}

template <class T>
std::vector<Ref<T>> Object::getAllInChildren(bool includeInactive) const {
  std::vector<Ref<T>> out;
  if (!activeInHierarchy() && !includeInactive) return out;  // raises on a none handle
  for (auto& r : getAll<T>()) out.push_back(r);
  for (Object ch : children())
    for (auto& r : ch.getAllInChildren<T>(includeInactive)) out.push_back(r);
  return out;
}

}  // namespace sb

// Put SB_COMPONENT(Class) first in a component class body, and
// SB_REFLECT(Class) { r.field(...); r.op(...); } in its .cpp (inside the same
// namespace) to register its fields and operations by name.
#define SB_COMPONENT(Cls)                                   \
 public:                                                    \
  static const ::sb::ClassInfo& staticClassInfo();          \
  const ::sb::ClassInfo& classInfo() const override {       \
    return staticClassInfo();                               \
  }                                                         \
  std::shared_ptr<::sb::Component> clone() const override { \
    return ::sb::detail::cloneOf<Cls>(*this);               \
  }                                                         \
  static void reflect(::sb::ClassBuilder<Cls>& r);          \
                                                            \
 private:

#define SB_REFLECT(Cls)                                                       \
  const ::sb::ClassInfo& Cls::staticClassInfo() {                             \
    static const ::sb::ClassInfo info = ::sb::ClassBuilder<Cls>::build(#Cls); \
    return info;                                                              \
  }                                                                           \
  void Cls::reflect([[maybe_unused]] ::sb::ClassBuilder<Cls>& r)
