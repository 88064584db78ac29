/*
 * Implements Object and Transform as thin handles: each holds an id, and the data sits in World's
 * records. Methods look the record up when called, through rec() where a missing object is an
 * ordinary answer and through need() where one has to exist. An id whose gen is 0 stands for no
 * object. World-space values are not stored: Transform works them out by climbing the parents, and
 * its world setters convert back to local values, then raise version and tell World with
 * changed().
 */
#include <algorithm>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sb {
namespace {

World& w() {
  return World::get();
}

// The result has at least one part, so parts[0] exists: an empty path gives one empty name, and
// "a/b/" gives a, b and an empty name.
std::vector<std::string> splitPath(const std::string& p) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : p) {
    if (ch == '/') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  out.push_back(cur);
  return out;
}

// Takes the first child with the name, active or not. A path walk does not come back to try a
// second child of the same name when the first lacks the next part.
ObjectId childNamed(ObjectId parent, const std::string& name) {
  ObjectRecord* r = w().rec(parent);
  if (!r) return {};
  for (ObjectId c : r->children)
    if (w().rec(c)->name == name) return c;
  return {};
}

// Depth-first in scene order.
ObjectId findByName(ObjectId id, const std::string& name, bool includeInactive) {
  ObjectRecord* r = w().rec(id);
  // Stopping at an object that is itself switched off hides its whole subtree, so a search from a
  // root skips whatever an inactive ancestor switches off.
  if (!r || (!includeInactive && !r->activeSelf)) return {};
  if (r->name == name) return id;
  auto kids = r->children;
  for (ObjectId c : kids)
    if (ObjectId f = findByName(c, name, includeInactive); f.gen) return f;
  return {};
}

// Active objects tagged `tag` below and including id, parents before children.
// With `first`, stops at the first one found.
void collectTag(ObjectId id, const std::string& tag, std::vector<Object>& out, bool first) {
  ObjectRecord* r = w().rec(id);
  if (!r || !r->activeSelf) return;
  if (r->tag == tag) {
    out.emplace_back(id);
    if (first) return;
  }
  for (ObjectId c : r->children) {
    collectTag(c, tag, out, first);
    if (first && !out.empty()) return;
  }
}

Object findImpl(const std::string& path, bool includeInactive) {
  auto parts = splitPath(path);
  // A bare name is searched for at any depth, while a path with a slash must start at a root:
  // Wheel can find Car/Axle/Wheel, but Axle/Wheel cannot.
  if (parts.size() == 1) {
    auto roots = w().roots();
    for (ObjectId r : roots)
      if (ObjectId f = findByName(r, path, includeInactive); f.gen) return Object(f);
    return {};
  }
  for (ObjectId r : w().roots()) {
    if (w().rec(r)->name != parts[0]) continue;
    ObjectId cur = r;
    for (size_t i = 1; i < parts.size() && cur.gen; ++i) cur = childNamed(cur, parts[i]);
    // The walk passes through inactive objects, so activity is tested once at the end; a failure
    // moves on to the next root of the same name.
    if (cur.gen && (includeInactive || w().activeInHierarchy(cur))) return Object(cur);
  }
  return {};
}

}  // namespace

namespace detail {
void attachComponent(ObjectId owner, std::shared_ptr<Component> c) {
  w().attach(owner, std::move(c));
}
}  // namespace detail

Object Object::create(const std::string& name, Object parent) {
  return Object(w().create(name, parent.id()));
}
Object Object::find(const std::string& p) {
  return findImpl(p, false);
}
Object Object::findIncludingInactive(const std::string& p) {
  return findImpl(p, true);
}

Object Object::findWithTag(const std::string& tag) {
  std::vector<Object> found;
  for (ObjectId r : w().roots()) {
    collectTag(r, tag, found, true);
    if (!found.empty()) return found.front();
  }
  return {};
}

std::vector<Object> Object::findAllWithTag(const std::string& tag) {
  std::vector<Object> out;
  auto roots = w().roots();
  for (ObjectId r : roots) collectTag(r, tag, out, false);
  return out;
}

Object Object::instantiate(Object templ, Object parent) {
  w().need(templ.id());
  return Object(w().cloneTree(templ.id(), parent.id()));
}

void Object::destroy(Object o, float delay) {
  if (!o.alive()) return;
  // The due time is game time, as frame() hands World the scaled clock: at 10 s a delay of 2.5
  // falls due at 12.5, and a paused game does not get there.
  if (delay > 0)
    w().destroyDelayed(o.id(), w().now() + delay);
  else
    w().markDestroy(o.id());
}

std::vector<Object> Object::roots() {
  std::vector<Object> out;
  for (ObjectId r : w().roots()) out.emplace_back(r);
  return out;
}

bool Object::alive() const {
  return w().rec(id_) != nullptr;
}
const std::string& Object::name() const {
  return w().need(id_).name;
}
void Object::setName(const std::string& n) {
  w().need(id_).name = n;
}
const std::string& Object::tag() const {
  return w().need(id_).tag;
}
void Object::setTag(const std::string& t) {
  w().need(id_).tag = t;
}
int Object::layer() const {
  return w().need(id_).layer;
}
void Object::setLayer(int l) {
  ObjectRecord& r = w().need(id_);
  r.layer = l;
  w().changed(r);
}
void Object::watchChanges(Watcher by) const {
  w().need(id_).watchers |= World::watcherBit(by);
}
uint64_t Object::watchedChanges(Watcher by) {
  return w().watchedChanges(by);
}
int Object::instanceId() const {
  return w().need(id_).instanceId;
}
bool Object::activeSelf() const {
  return w().need(id_).activeSelf;
}
bool Object::activeInHierarchy() const {
  w().need(id_);
  return w().activeInHierarchy(id_);
}
void Object::setActive(bool a) {
  w().setActive(id_, a);
}
Transform Object::transform() const {
  w().need(id_);
  return Transform(id_);
}
Object Object::parent() const {
  return Object(w().need(id_).parent);
}
void Object::setParent(Object p, bool keepWorld) {
  w().setParent(id_, p.id(), keepWorld);
}
int Object::childCount() const {
  return static_cast<int>(w().need(id_).children.size());
}
Object Object::child(int i) const {
  auto& kids = w().need(id_).children;
  if (i < 0 || static_cast<size_t>(i) >= kids.size())
    throw IndexError("child " + std::to_string(i) + " of " + std::to_string(kids.size()));
  return Object(kids[static_cast<size_t>(i)]);
}
std::vector<Object> Object::children() const {
  std::vector<Object> out;
  for (ObjectId c : w().need(id_).children) out.emplace_back(c);
  return out;
}
Object Object::findChild(const std::string& path) const {
  w().need(id_);
  auto parts = splitPath(path);
  // A single name is searched for through the whole subtree, child by child, so a match below the
  // first child wins over the second child itself. With a slash, each part must be a direct child
  // of the one before. Inactive objects count both ways.
  if (parts.size() == 1) {
    for (ObjectId c : w().need(id_).children)
      if (ObjectId f = findByName(c, path, true); f.gen) return Object(f);
    return {};
  }
  ObjectId cur = id_;
  for (auto& p : parts) {
    cur = childNamed(cur, p);
    if (!cur.gen) return {};
  }
  return Object(cur);
}
std::string Object::path() const {
  std::string p = name();
  for (Object o = parent(); o.alive(); o = o.parent()) p = o.name() + "/" + p;
  return p;
}
void Object::keepAcrossLoads() {
  ObjectRecord& r = w().need(id_);
  if (w().rec(r.parent)) {
    // Only whole trees survive; keep the root.
    Object root = *this;
    while (root.parent().alive()) root = root.parent();
    // The root has no living parent, so this second call sets the flag and goes no deeper.
    root.keepAcrossLoads();
    return;
  }
  r.keep = true;
}
bool Object::keptAcrossLoads() const {
  Object root = *this;
  while (root.parent().alive()) root = root.parent();
  return w().need(root.id_).keep;
}
bool Object::pendingDestroy() const {
  return w().need(id_).pendingDestroy;
}
std::vector<std::shared_ptr<Component>> Object::components() const {
  return w().need(id_).components;
}

// ---- Transform ----

namespace {
ObjectRecord& tr(ObjectId id) {
  return w().need(id);
}
}  // namespace

Mat4 Transform::localToWorld() const {
  ObjectRecord& r = tr(id_);
  Mat4 m = Mat4::trs(r.localPos, r.localRot, r.localScale);
  // The parent's matrix stands on the left, so the local one applies first. Nothing is cached
  // here: the cost grows with the depth of the object.
  if (w().rec(r.parent)) return Transform(r.parent).localToWorld() * m;
  return m;
}
Mat4 Transform::worldToLocal() const {
  return localToWorld().inverse();
}

Vec3 Transform::position() const {
  ObjectRecord& r = tr(id_);
  // With a parent at (10, 0, 0), unrotated and scaled by 2, a local (1, 0, 0) gives (12, 0, 0);
  // setPosition() undoes this with the inverse.
  if (w().rec(r.parent)) return Transform(r.parent).transformPoint(r.localPos);
  return r.localPos;
}
void Transform::setPosition(Vec3 p) {
  ObjectRecord& r = tr(id_);
  r.localPos = w().rec(r.parent) ? Transform(r.parent).inverseTransformPoint(p) : p;
  ++r.version;
  w().changed(r);
}
Vec3 Transform::localPosition() const {
  return tr(id_).localPos;
}
void Transform::setLocalPosition(Vec3 p) {
  ObjectRecord& r = tr(id_);
  r.localPos = p;
  ++r.version;
  w().changed(r);
}
Quat Transform::rotation() const {
  ObjectRecord& r = tr(id_);
  if (w().rec(r.parent)) return Transform(r.parent).rotation() * r.localRot;
  return r.localRot;
}
void Transform::setRotation(Quat q) {
  ObjectRecord& r = tr(id_);
  q = q.normalized();
  // Undoes the parent's turn first, so that rotation() gives q back: under a parent turned 90
  // degrees about y, a wanted 120 about y is stored as 30. Normalising stops rounding errors from
  // building up over repeated turns.
  r.localRot = w().rec(r.parent) ? (Transform(r.parent).rotation().inverse() * q).normalized() : q;
  ++r.version;
  w().changed(r);
}
Quat Transform::localRotation() const {
  return tr(id_).localRot;
}
void Transform::setLocalRotation(Quat q) {
  ObjectRecord& r = tr(id_);
  r.localRot = q.normalized();
  ++r.version;
  w().changed(r);
}
Vec3 Transform::eulerAngles() const {
  return rotation().eulerAngles();
}
void Transform::setEulerAngles(Vec3 d) {
  setRotation(Quat::euler(d));
}
Vec3 Transform::localEulerAngles() const {
  return localRotation().eulerAngles();
}
void Transform::setLocalEulerAngles(Vec3 d) {
  setLocalRotation(Quat::euler(d));
}
Vec3 Transform::localScale() const {
  return tr(id_).localScale;
}
void Transform::setLocalScale(Vec3 s) {
  ObjectRecord& r = tr(id_);
  r.localScale = s;
  ++r.version;
  w().changed(r);
}
Vec3 Transform::lossyScale() const {
  ObjectRecord& r = tr(id_);
  // Scales combine without the rotations between them, so under a turned parent with uneven scale
  // this is an approximation.
  if (w().rec(r.parent)) return scale(Transform(r.parent).lossyScale(), r.localScale);
  return r.localScale;
}
void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}
Vec3 Transform::transformPoint(Vec3 p) const {
  return localToWorld().transformPoint(p);
}
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
  return worldToLocal().transformPoint(p);
}
Vec3 Transform::transformDirection(Vec3 d) const {
  // Uses the rotation alone, so scale does not affect the length; transformVector() goes through
  // the full matrix instead.
  return rotation() * d;
}
Vec3 Transform::inverseTransformDirection(Vec3 d) const {
  return rotation().inverse() * d;
}
Vec3 Transform::transformVector(Vec3 v) const {
  return localToWorld().transformDirection(v);
}
Vec3 Transform::inverseTransformVector(Vec3 v) const {
  return worldToLocal().transformDirection(v);
}
void Transform::translate(Vec3 d, Space s) {
  // In Self space d is turned but not scaled, so 1 unit forward is 1 world unit even on an object
  // of scale 2.
  setPosition(position() + (s == Space::Self ? transformDirection(d) : d));
}
void Transform::rotate(Vec3 e, Space s) {
  // A turn multiplied on the right is about the object's own axes, one on the left about the
  // world's.
  if (s == Space::Self)
    setLocalRotation(localRotation() * Quat::euler(e));
  else
    setRotation(Quat::euler(e) * rotation());
}
void Transform::rotate(Vec3 axis, float angle, Space s) {
  if (s == Space::Self)
    setLocalRotation(localRotation() * Quat::angleAxis(angle, axis));
  else
    setRotation(Quat::angleAxis(angle, axis) * rotation());
}
void Transform::rotateAround(Vec3 point, Vec3 axis, float angle) {
  Quat q = Quat::angleAxis(angle, axis);
  // Swings the offset from the point, then turns the object by the same amount: (2, 0, 0) turned
  // 180 degrees about y round the origin goes to (-2, 0, 0), with the same side still facing the
  // origin.
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}
void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (d.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(d, up));
}
Vec3 Transform::forward() const {
  return rotation() * Vec3::forward();
}
Vec3 Transform::up() const {
  return rotation() * Vec3::up();
}
Vec3 Transform::right() const {
  return rotation() * Vec3::right();
}
Transform Transform::parent() const {
  return Transform(tr(id_).parent);
}
void Transform::setParent(Transform p, bool keepWorld) {
  object().setParent(p.object(), keepWorld);
}
int Transform::childCount() const {
  return object().childCount();
}
Transform Transform::child(int i) const {
  return object().child(i).transform();
}
Transform Transform::find(const std::string& path) const {
  Object o = object().findChild(path);
  // An empty Transform stands for not found; calling transform() on a dead Object would go through
  // need() instead.
  return o.alive() ? o.transform() : Transform();
}
uint64_t Transform::version() const {
  return tr(id_).version;
}

}  // namespace sb
