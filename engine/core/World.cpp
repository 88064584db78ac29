#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace sb {
namespace {

// Game time is a sum of float frame times, which drifts by a little under a
// nanosecond a frame (0.02f is just below 0.02): without slack a 3 s delay at a
// fixed 0.02 s would land one frame late. Far below any frame time.
constexpr double kTimeSlack = 1e-5;

// The earliest due on top of the heap; among equals the first asked.
constexpr auto laterDelayed = [](const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
};

// Closes `keys` (ascending) up over the entries whose key is in `gone`
// (ascending), in one pass from the first of them, found by binary search:
// move(from, to) moves entry `from` to `to` in every list kept alongside. Returns
// the new length.
template <class Move>
size_t closeUp(const std::vector<uint64_t>& keys, const std::vector<uint64_t>& gone, Move move) {
  auto first = std::lower_bound(keys.begin(), keys.end(), gone.front());
  size_t out = static_cast<size_t>(first - keys.begin());
  size_t g = 0;
  for (size_t i = out; i < keys.size(); ++i) {
    while (g < gone.size() && gone[g] < keys[i]) ++g;
    if (g < gone.size() && gone[g] == keys[i]) continue;
    if (out != i) move(i, out);
    ++out;
  }
  return out;
}

}  // namespace

size_t World::firstAfter(uint64_t order) const {
  auto it = std::upper_bound(orders_.begin(), orders_.end(), order);
  return static_cast<size_t>(it - orders_.begin());
}

World& World::get() {
  static World w;
  return w;
}

ObjectId World::create(const std::string& name, ObjectId parent) {
  const auto h = slots_.add(ObjectRecord{});
  ObjectRecord& r = *slots_.get(h.index, h.gen);
  r.name = name;
  r.instanceId = nextInstanceId_++;
  ObjectId id{h.index, h.gen};
  if (ObjectRecord* p = rec(parent)) {
    r.parent = parent;
    r.activeInHierarchy = p->activeInHierarchy;
    p->children.push_back(id);
  } else {
    addRoot(id);
  }
  return id;
}

void World::addRoot(ObjectId id) {
  ObjectRecord& r = need(id);
  r.rootSeq = ++rootSeq_;
  roots_.push_back(id);
  rootSeqs_.push_back(r.rootSeq);
}

void World::removeRoot(ObjectId id) {
  auto it = std::find(roots_.begin(), roots_.end(), id);
  if (it == roots_.end()) return;
  rootSeqs_.erase(rootSeqs_.begin() + (it - roots_.begin()));
  roots_.erase(it);
}

// The pointer is into the slot vector: a create can move the records, so keep the id, not the
// pointer, across anything that may create an object.
ObjectRecord* World::rec(ObjectId id) {
  return slots_.get(id.index, id.gen);
}

ObjectRecord& World::need(ObjectId id) {
  ObjectRecord* r = rec(id);
  if (!r)
    throw NullReferenceError(id.gen == 0 ? "object reference is empty" : "object was destroyed");
  return *r;
}

void World::attach(ObjectId owner, std::shared_ptr<Component> c) {
  ObjectRecord& r = need(owner);
  c->owner_ = owner;
  c->order_ = ++componentSeq_;
  c->inActiveHierarchy_ = r.activeInHierarchy;
  r.components.push_back(c);
  pendingCreate_.push_back(c);
  ++lifeEpoch_;
  orders_.push_back(c->order_);
  all_.push_back(std::move(c));
}

void World::recache(ObjectId id, bool parentActive) {
  ObjectRecord* r = rec(id);
  if (!r) return;
  const bool active = parentActive && r->activeSelf;
  r->activeInHierarchy = active;
  for (auto& c : r->components) c->inActiveHierarchy_ = active;
  for (ObjectId k : r->children) recache(k, active);
}

void World::refresh(Component& c) {
  bool now = c.created_ && c.enabled_ && !c.destroyed_ && activeInHierarchy(c.owner_);
  if (now == c.enableNotified_) return;
  // Set before the hook: if onEnable switches its own component off, the nested refresh sees true
  // against false and runs onDisable. Set afterwards, that call would find nothing to do.
  c.enableNotified_ = now;
  if (now)
    runHook(c, "onEnable", [&] { c.onEnable(); });
  else
    runHook(c, "onDisable", [&] { c.onDisable(); });
}

void World::refreshSubtree(ObjectId id) {
  ObjectRecord* r = rec(id);
  if (!r) return;
  auto comps = r->components;
  auto kids = r->children;
  for (auto& c : comps) refresh(*c);
  for (ObjectId k : kids) refreshSubtree(k);
}

void World::setActive(ObjectId id, bool active) {
  ObjectRecord& r = need(id);
  if (r.activeSelf == active) return;
  r.activeSelf = active;
  const ObjectRecord* p = rec(r.parent);
  recache(id, p ? p->activeInHierarchy : true);
  ++lifeEpoch_;
  ++hierarchyEpoch_;
  refreshSubtree(id);
}

void World::setEnabled(Component& c, bool on) {
  if (c.enabled_ == on) return;
  c.enabled_ = on;
  // hierarchyEpoch_ stays as it is: a disabled component is still created, and only its onEnable
  // and onStart wait for the switch.
  ++lifeEpoch_;
  refresh(c);
}

void World::setParent(ObjectId child, ObjectId parent, bool keepWorld) {
  ObjectRecord& r = need(child);
  for (ObjectId p = parent; rec(p); p = rec(p)->parent) {
    if (p == child) {
      logLine("cannot make \"" + r.name + "\" a child of its own descendant");
      return;
    }
  }
  Transform t(child);
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Vec3 scl = t.lossyScale();
  if (ObjectRecord* old = rec(r.parent))
    std::erase(old->children, child);
  else
    removeRoot(child);
  bool parentActive = true;
  if (ObjectRecord* np = rec(parent)) {
    r.parent = parent;
    np->children.push_back(child);
    parentActive = np->activeInHierarchy;
  } else {
    r.parent = {};
    addRoot(child);
  }
  recache(child, parentActive);
  changed(r);
  ++lifeEpoch_;
  ++hierarchyEpoch_;
  if (keepWorld) {
    t.setPosition(pos);
    t.setRotation(rot);
    Vec3 ps = rec(parent) ? Transform(parent).lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
    t.setLocalScale({div(scl.x, ps.x), div(scl.y, ps.y), div(scl.z, ps.z)});
  }
  refreshSubtree(child);
}

void World::collectSubtree(ObjectId id, std::vector<ObjectId>& out) {
  ObjectRecord* r = rec(id);
  if (!r) return;
  out.push_back(id);
  for (ObjectId k : r->children) collectSubtree(k, out);
}

void World::markDestroy(ObjectId id) {
  ObjectRecord* r = rec(id);
  if (!r || r->pendingDestroy) return;
  r->pendingDestroy = true;
  destroyQueue_.push_back(id);
}

void World::markDestroy(Component& c) {
  if (c.pendingDestroy_ || c.destroyed_) return;
  c.pendingDestroy_ = true;
  componentQueue_.push_back(c.shared_from_this());
}

void World::destroyDelayed(ObjectId id, double due) {
  delayed_.push_back({due, ++delayedSeq_, id});
  std::push_heap(delayed_.begin(), delayed_.end(), laterDelayed);
}

void World::retire(Component& c) {
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    runHook(c, "onDisable", [&] { c.onDisable(); });
  }
  if (c.created_) runHook(c, "onDestroy", [&] { c.onDestroy(); });
  // Created or not: whatever it owns goes with it.
  runHook(c, "onRelease", [&] { c.onRelease(); });
  c.destroyed_ = true;
  goneOrders_.push_back(c.order_);
}

void World::destroyNow(ObjectId id) {
  if (!rec(id)) return;
  std::vector<ObjectId> tree;
  collectSubtree(id, tree);
  for (ObjectId o : tree) {
    ObjectRecord* r = rec(o);
    if (!r) continue;
    auto comps = r->components;
    for (auto& c : comps)
      if (!c->destroyed_) retire(*c);
  }
  ObjectRecord* top = rec(id);
  if (!top) return;
  if (ObjectRecord* p = rec(top->parent))
    std::erase(p->children, id);
  else
    goneRoots_.push_back(top->rootSeq);
  for (ObjectId o : tree) slots_.remove(o.index, o.gen);
}

void World::compactRoots() {
  if (goneRoots_.empty()) return;
  std::sort(goneRoots_.begin(), goneRoots_.end());
  const size_t n = closeUp(rootSeqs_, goneRoots_, [this](size_t from, size_t to) {
    roots_[to] = roots_[from];
    rootSeqs_[to] = rootSeqs_[from];
  });
  roots_.resize(n);
  rootSeqs_.resize(n);
  goneRoots_.clear();
}

void World::dropGone() {
  if (goneOrders_.empty()) return;
  std::sort(goneOrders_.begin(), goneOrders_.end());
  const size_t n = closeUp(orders_, goneOrders_, [this](size_t from, size_t to) {
    all_[to] = std::move(all_[from]);
    orders_[to] = orders_[from];
  });
  all_.resize(n);
  orders_.resize(n);
  std::vector<uint64_t> hookedOrders(hooked_.size());
  for (size_t i = 0; i < hooked_.size(); ++i) hookedOrders[i] = hooked_[i].order;
  if (!hooked_.empty()) {
    const size_t h =
        closeUp(hookedOrders, goneOrders_, [this, &hookedOrders](size_t from, size_t to) {
          hooked_[to] = std::move(hooked_[from]);
          hookedOrders[to] = hookedOrders[from];
        });
    hooked_.resize(h);
  }
  std::erase_if(startedSince_, [](const std::shared_ptr<Component>& c) { return c->destroyed_; });
  goneOrders_.clear();
  ++epoch_;
}

void World::runDestroys(double now) {
  while (!delayed_.empty() && delayed_.front().due <= now + kTimeSlack) {
    std::pop_heap(delayed_.begin(), delayed_.end(), laterDelayed);
    markDestroy(delayed_.back().id);
    delayed_.pop_back();
  }
  // Nothing marked since the last sweep: nothing to do.
  if (destroyQueue_.empty() && componentQueue_.empty()) return;
  // Destroy hooks may destroy more; run until nothing is pending.
  for (int pass = 0; pass < 64; ++pass) {
    auto objects = std::move(destroyQueue_);
    auto comps = std::move(componentQueue_);
    destroyQueue_.clear();
    componentQueue_.clear();
    if (objects.empty() && comps.empty()) break;
    for (ObjectId id : objects)
      if (ObjectRecord* r = rec(id); r && r->pendingDestroy) destroyNow(id);
    for (auto& c : comps) {
      if (c->destroyed_) continue;
      retire(*c);
      if (ObjectRecord* r = rec(c->owner_)) std::erase(r->components, c);
    }
  }
  compactRoots();
  if (goneOrders_.empty()) return;
  dropGone();
  std::erase_if(invokes_, [](const Invoke& v) {
    auto t = v.target.lock();
    return !t || t->destroyed_;
  });
}

void World::destroyAll(bool includeKept) {
  auto rootsCopy = roots();
  for (ObjectId r : rootsCopy) {
    ObjectRecord* rr = rec(r);
    if (rr && (includeKept || !rr->keep)) markDestroy(r);
  }
  std::erase_if(delayed_, [&](const Delayed& d) {
    ObjectRecord* rr = rec(d.id);
    return !rr || rr->pendingDestroy;
  });
  std::make_heap(delayed_.begin(), delayed_.end(), laterDelayed);
  runDestroys(-1e300);
}

namespace {
// Moves the entries from `from` on out of `list` and returns them.
std::vector<std::weak_ptr<Component>> takeFrom(std::vector<std::weak_ptr<Component>>& list,
                                               size_t from) {
  std::vector<std::weak_ptr<Component>> tail(
      std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(from)),
      std::make_move_iterator(list.end()));
  list.resize(from);
  return tail;
}
}  // namespace

void World::runCreates() {
  // The components still waiting wait on an inactive object: nothing to do until
  // something is added, switched or moved in the hierarchy.
  if (pendingCreate_.empty() || createsSeen_ == lifeEpoch_) return;
  createsSeen_ = lifeEpoch_;
  for (int pass = 0; pass < 64 && !pendingCreate_.empty(); ++pass) {
    // The first waitingChecked_ were found waiting last time: while nothing has
    // been switched or moved since, they still wait, and only the ones added
    // after them need a look (a skid mark made each frame beside hundreds of
    // components on the inactive cars).
    const size_t from =
        hierarchySeen_ == hierarchyEpoch_ ? std::min(waitingChecked_, pendingCreate_.size()) : 0;
    hierarchySeen_ = hierarchyEpoch_;
    // With 5 entries, 3 of them checked and no switch since, from is 3 and the batch is the last
    // 2. If one of those is created and the other waits, waitingChecked_ becomes 4.
    std::vector<std::weak_ptr<Component>> batch = takeFrom(pendingCreate_, from);
    std::vector<std::weak_ptr<Component>> waiting;
    for (auto& w : batch) {
      auto c = w.lock();
      if (!c || c->destroyed_ || c->created_) continue;
      if (!activeInHierarchy(c->owner_)) {
        waiting.push_back(c);
        continue;
      }
      // Set before refresh, which needs it: an enabled component then gets onEnable right after
      // onCreate.
      c->created_ = true;
      runHook(*c, "onCreate", [&] { c->onCreate(); });
      pendingStart_.push_back(c);
      // Moving on to pendingStart_ does not raise lifeEpoch_, so this flag is what keeps runStarts
      // from returning early.
      startsAdded_ = true;
      refresh(*c);
    }
    // Added by the hooks: after the ones still waiting, to be looked at next.
    std::vector<std::weak_ptr<Component>> added = takeFrom(pendingCreate_, from);
    pendingCreate_.insert(pendingCreate_.end(), waiting.begin(), waiting.end());
    waitingChecked_ = pendingCreate_.size();
    pendingCreate_.insert(pendingCreate_.end(), std::make_move_iterator(added.begin()),
                          std::make_move_iterator(added.end()));
    if (added.empty()) break;
  }
}

void World::runStarts() {
  // Likewise the components still waiting to start are disabled or inactive.
  if (pendingStart_.empty() || (!startsAdded_ && startsSeen_ == lifeEpoch_)) return;
  startsAdded_ = false;
  startsSeen_ = lifeEpoch_;
  auto batch = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto& w : batch) {
    auto c = w.lock();
    if (!c || c->destroyed_ || c->started_) continue;
    if (!c->enabled_ || !activeInHierarchy(c->owner_)) {
      pendingStart_.push_back(c);
      continue;
    }
    c->started_ = true;
    startedSince_.push_back(c);
    runHook(*c, "onStart", [&] { c->onStart(); });
  }
}

void World::refreshHooked() {
  if (startedSince_.empty()) return;
  auto byOrder = [](const std::shared_ptr<Component>& a, const std::shared_ptr<Component>& b) {
    return a->order_ < b->order_;
  };
  std::sort(startedSince_.begin(), startedSince_.end(), byOrder);
  const bool after = hooked_.empty() || hooked_.back().order < startedSince_.front()->order_;
  if (!after) {
    // Started out of creation order (it waited on an inactive object): merge.
    std::vector<Hooked> merged;
    merged.reserve(hooked_.size() + startedSince_.size());
    size_t i = 0;
    for (auto& c : startedSince_) {
      while (i < hooked_.size() && hooked_[i].order < c->order_)
        merged.push_back(std::move(hooked_[i++]));
      merged.push_back({c, c->order_});
    }
    while (i < hooked_.size()) merged.push_back(std::move(hooked_[i++]));
    hooked_ = std::move(merged);
  } else {
    // The usual case, components made since: they go at the end.
    for (auto& c : startedSince_) hooked_.push_back({c, c->order_});
  }
  startedSince_.clear();
}

void World::forEachLive(const char* hook, void (Component::*fn)(), uint8_t idleBit) {
  refreshHooked();
  // Components that start during the pass wait for the next one, as they always have.
  const size_t n = hooked_.size();
  bool idleFound = false;
  for (size_t i = 0; i < n; ++i) {
    // No reference counted per call: nothing is destroyed before the end of the
    // frame, so the component outlives its hook.
    Component* c = hooked_[i].c.get();
    if (c->idleHooks_ & idleBit) {
      idleFound = idleFound || c->idleHooks_ == Component::kIdleAll;
      continue;
    }
    if (c->destroyed_ || !c->enabled_ || !c->inActiveHierarchy_) continue;
    // Called straight (this runs for every component several times a frame); a
    // hook that throws is reported as runHook reports it.
    try {
      (c->*fn)();
    } catch (...) {
      auto error = std::current_exception();
      runHook(*c, hook, [&] { std::rethrow_exception(error); });
    }
    idleFound = idleFound || c->idleHooks_ == Component::kIdleAll;
  }
  if (idleFound)
    std::erase_if(hooked_, [](const Hooked& h) { return h.c->idleHooks_ == Component::kIdleAll; });
}

void World::addInvoke(Component& c, const std::string& op, double delay, double period) {
  invokes_.push_back({c.weak_from_this(), op, now_ + std::max(0.0, delay), period, ++invokeSeq_});
}

void World::cancelInvoke(const Component& c, const std::string& op) {
  std::erase_if(invokes_, [&](const Invoke& v) {
    return v.target.lock().get() == &c && (op.empty() || v.op == op);
  });
}

bool World::isInvoking(const Component& c, const std::string& op) const {
  for (auto& v : invokes_)
    if (v.target.lock().get() == &c && (op.empty() || v.op == op)) return true;
  return false;
}

void World::runInvokes(double now) {
  now_ = now;
  // One invoke per round, with a fresh search each time because the call may add or cancel others.
  // The limit ends a pass in which an op keeps registering itself with no delay.
  for (int guard = 0; guard < 10000; ++guard) {
    // The earliest due invoke, first-registered first among equals.
    long best = -1;
    for (size_t i = 0; i < invokes_.size(); ++i) {
      const Invoke& v = invokes_[i];
      if (v.due > now + kTimeSlack) continue;
      if (best < 0 || v.due < invokes_[best].due ||
          (v.due == invokes_[best].due && v.seq < invokes_[best].seq))
        best = static_cast<long>(i);
    }
    if (best < 0) return;
    // A copy, because the entry is erased or advanced before the call; so the op can cancel or
    // register itself again.
    Invoke v = invokes_[best];
    auto target = v.target.lock();
    if (!target || target->destroyed_ || v.period <= 0) {
      invokes_.erase(invokes_.begin() + best);
    } else {
      // Steps from the due time, not from now, so a long frame catches up: due 1, period 0.5 and
      // now 2.1 run at 1, 1.5 and 2 and leave 2.5.
      invokes_[best].due += v.period;
    }
    if (target && !target->destroyed_) target->call(v.op);
  }
}

ObjectId World::cloneTree(ObjectId src, ObjectId parent) {
  std::vector<std::pair<ObjectId, ObjectId>> map;
  std::vector<std::shared_ptr<Component>> made;
  auto copy = [&](auto& self, ObjectId s, ObjectId p) -> ObjectId {
    ObjectRecord& sr = need(s);
    std::string name = sr.name;
    ObjectId d = create(name, p);
    ObjectRecord& sr2 = need(s);  // slots may have moved
    ObjectRecord& dr = need(d);
    dr.tag = sr2.tag;
    dr.layer = sr2.layer;
    dr.activeSelf = sr2.activeSelf;
    dr.activeInHierarchy = dr.activeSelf && (!rec(p) || rec(p)->activeInHierarchy);
    dr.localPos = sr2.localPos;
    dr.localRot = sr2.localRot;
    dr.localScale = sr2.localScale;
    map.push_back({s, d});
    auto comps = sr2.components;
    auto kids = sr2.children;
    for (auto& c : comps) {
      if (c->destroyed_) continue;
      if (auto k = c->clone()) {
        made.push_back(k);
        attach(d, std::move(k));
      }
    }
    for (ObjectId k : kids) self(self, k, d);
    return d;
  };
  ObjectId root = copy(copy, src, parent);
  auto remapFn = [&](Object o) {
    for (auto& [s, d] : map)
      if (o.id() == s) return Object(d);
    return o;
  };
  for (auto& c : made)
    for (auto& f : c->classInfo().fields)
      if (f.remap) f.remap(*c, remapFn);
  return root;
}

void World::reset() {
  // Destroy hooks may make new objects; those go too.
  for (int pass = 0; pass < 8 && !roots().empty(); ++pass) destroyAll(true);
  slots_.forEach([](uint32_t, uint32_t, ObjectRecord& r) {
    for (auto& c : r.components) c->destroyed_ = true;
  });
  slots_.clear();
  roots_.clear();
  rootSeqs_.clear();
  goneRoots_.clear();
  destroyQueue_.clear();
  componentQueue_.clear();
  pendingCreate_.clear();
  waitingChecked_ = 0;
  ++hierarchyEpoch_;
  pendingStart_.clear();
  startsAdded_ = false;
  createsSeen_ = startsSeen_ = 0;
  ++lifeEpoch_;
  delayed_.clear();
  invokes_.clear();
  all_.clear();
  orders_.clear();
  goneOrders_.clear();
  hooked_.clear();
  startedSince_.clear();
  ++epoch_;
  now_ = 0;
}

}  // namespace sb
