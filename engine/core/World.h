// Internal: the storage behind Object handles and the component lists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SlotPool.h"

namespace sb {

struct ObjectRecord {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;  // kept up to date by the world on every switch and move
  bool keep = false;
  bool pendingDestroy = false;
  int instanceId = 0;
  ObjectId parent;
  std::vector<ObjectId> children;
  Vec3 localPos;
  Quat localRot;
  Vec3 localScale{1, 1, 1};
  uint64_t version = 0;
  uint64_t rootSeq = 0;  // when it last became a root (the order of roots_)
  uint8_t watchers = 0;  // bits of the systems whose World::watchedChanges() it counts in
  std::vector<std::shared_ptr<Component>> components;
};

struct Invoke {
  std::weak_ptr<Component> target;
  std::string op;
  double due = 0;
  double period = -1;  // < 0: once
  uint64_t seq = 0;
};

class World {
 public:
  static World& get();

  ObjectId create(const std::string& name, ObjectId parent);
  ObjectRecord* rec(ObjectId id);   // nullptr when none
  ObjectRecord& need(ObjectId id);  // raises NullReferenceError when none
  // The live root objects in the order they became roots.
  std::vector<ObjectId>& roots() {
    compactRoots();
    return roots_;
  }

  void attach(ObjectId owner, std::shared_ptr<Component> c);
  void setParent(ObjectId child, ObjectId parent, bool keepWorld);
  void setActive(ObjectId id, bool active);
  bool activeInHierarchy(ObjectId id) {
    const ObjectRecord* r = rec(id);
    return r && r->activeInHierarchy;
  }
  void setEnabled(Component& c, bool on);
  void refreshSubtree(ObjectId id);
  void refresh(Component& c);
  // Called on every change to an object's pose, scale, parent or layer.
  void changed(const ObjectRecord& r) {
    if (!r.watchers) return;
    for (size_t i = 0; i < kWatchers; ++i)
      if (r.watchers & (1u << i)) ++watchedChanges_[i];
  }
  static uint8_t watcherBit(Object::Watcher by) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(by));
  }
  uint64_t watchedChanges(Object::Watcher by) const {
    return watchedChanges_[static_cast<size_t>(by)];
  }

  void markDestroy(ObjectId id);
  void markDestroy(Component& c);
  void destroyDelayed(ObjectId id, double due);
  void runDestroys(double now);
  void destroyAll(bool includeKept);

  void runCreates();
  void runStarts();
  // Runs the hook on every live component whose class has it (idleBit: its kIdle* bit).
  void forEachLive(const char* hook, void (Component::*fn)(), uint8_t idleBit);
  const std::vector<std::shared_ptr<Component>>& components() const { return all_; }
  // Changes whenever a component leaves the list (between changes it only grows at
  // its end), so type registries can add just the new tail.
  uint64_t componentsEpoch() const { return epoch_; }
  // Each of the three only rises, so their sum changes whenever one does.
  uint64_t hierarchyVersion() const { return lifeEpoch_ + hierarchyEpoch_ + epoch_; }
  // The index in components() of the first one made after the one of that
  // creation order (components() is in creation order).
  size_t firstAfter(uint64_t order) const;

  void addInvoke(Component& c, const std::string& op, double delay, double period);
  void cancelInvoke(const Component& c, const std::string& op);
  bool isInvoking(const Component& c, const std::string& op) const;
  void runInvokes(double now);

  void reset();
  ObjectId cloneTree(ObjectId src, ObjectId parent);

 private:
  void destroyNow(ObjectId id);
  // Brings the cached active-in-hierarchy state of the subtree (objects and their
  // components) in line after a switch or a move.
  void recache(ObjectId id, bool parentActive);
  void addRoot(ObjectId id);
  void removeRoot(ObjectId id);
  // Takes the components retired in this sweep (goneOrders_) out of the lists.
  void dropGone();
  // onDisable and onDestroy as they are due, then onRelease; marks it destroyed.
  void retire(Component& c);
  void collectSubtree(ObjectId id, std::vector<ObjectId>& out);

  SlotPool<ObjectRecord> slots_;
  // The roots in the order they became roots, with the rootSeq of each: destroyed
  // roots leave in one pass that starts at the first of them, found by its
  // sequence, and reads no object.
  std::vector<ObjectId> roots_;
  std::vector<uint64_t> rootSeqs_;
  uint64_t rootSeq_ = 0;
  std::vector<uint64_t> goneRoots_;  // rootSeqs of the roots destroyed since
  void compactRoots();
  std::vector<std::shared_ptr<Component>> all_;
  std::vector<uint64_t> orders_;      // all_[i]->order_, read without reaching the component
  std::vector<uint64_t> goneOrders_;  // orders of the components retired since
  std::vector<std::weak_ptr<Component>> pendingCreate_;
  std::vector<std::weak_ptr<Component>> pendingStart_;
  // What is marked for destruction, in the order marked: the end of the frame
  // destroys these alone, however many objects live beside them.
  std::vector<ObjectId> destroyQueue_;
  std::vector<std::shared_ptr<Component>> componentQueue_;
  // Delayed destroys: a heap, the earliest due (then the first asked) on top.
  struct Delayed {
    double due;
    uint64_t seq;
    ObjectId id;
  };
  std::vector<Delayed> delayed_;
  uint64_t delayedSeq_ = 0;
  std::vector<Invoke> invokes_;
  uint64_t invokeSeq_ = 0;
  uint64_t componentSeq_ = 0;  // never goes back, not even on reset: registries rely on it
  int nextInstanceId_ = 1;
  static constexpr size_t kWatchers = 2;
  uint64_t watchedChanges_[kWatchers] = {};
  uint64_t epoch_ = 1;
  // Creation, start-up and destruction skip their sweeps while nothing they wait
  // for has happened: lifeEpoch_ counts additions and switches in the hierarchy.
  uint64_t lifeEpoch_ = 1;
  uint64_t createsSeen_ = 0, startsSeen_ = 0;
  // Switches and moves in the hierarchy alone (what can let a waiting component be
  // created), and the waiting ones at the front of pendingCreate_ checked since.
  uint64_t hierarchyEpoch_ = 1, hierarchySeen_ = 0;
  size_t waitingChecked_ = 0;
  bool startsAdded_ = false;
  // The started components that may have a repeating hook, in creation order:
  // those not yet found idle in all four. Components join when they start
  // (startedSince_ is merged in before the next pass); idle and removed ones drop
  // out as found. Components that never started never get the hooks, so the
  // passes need not look at them.
  struct Hooked {
    std::shared_ptr<Component> c;
    uint64_t order;
  };
  std::vector<Hooked> hooked_;
  std::vector<std::shared_ptr<Component>> startedSince_;
  void refreshHooked();
  double now_ = 0;

 public:
  void setNow(double t) { now_ = t; }
  double now() const { return now_; }
};

}  // namespace sb
