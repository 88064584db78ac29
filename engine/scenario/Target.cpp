/*
 * Resolves the references in scenario lines to live components and their registered fields.
 * resolveField splits off the target, has resolveTarget find the component, then walks the
 * remaining path through records and held components. Failures come back as text in `error`, so a
 * caller checks that before using the result. The FieldRef accessors dispatch on what the walk
 * left behind: the own object, a record field or a component field.
 */
#include "engine/scenario/Target.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace sb::scenario {
namespace {

// Collects depth first, an object's own components before those of its children. This order is
// what N in `Type#N` counts, so changing it renumbers the references in existing scripts.
void collectActive(Object o, const std::string& type,
                   std::vector<std::shared_ptr<Component>>& out) {
  // An inactive object hides its whole subtree, including children that are active themselves.
  if (!o.activeSelf()) return;
  for (auto& c : o.components())
    if (!c->destroyed() && c->className() == type) out.push_back(c);
  for (Object ch : o.children()) collectActive(ch, type, out);
}

// Takes a decimal number from 0 up to the largest int and leaves `out` untouched on failure.
bool parseIndex(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so a stale value would reject a good
  // number.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < 0 || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

TargetRef resolveTarget(const std::string& target) {
  // The last colon splits, so a path may contain colons itself. In this form the object may be
  // inactive, and the rest is compared whole with the class name: a `#N` there is not read as an
  // index.
  if (auto colon = target.rfind(':'); colon != std::string::npos) {
    std::string path = target.substr(0, colon), type = target.substr(colon + 1);
    Object o = Object::findIncludingInactive(path);
    if (!o.alive()) return {nullptr, "no object at path \"" + path + "\""};
    for (auto& c : o.components())
      if (!c->destroyed() && c->className() == type) return {c, ""};
    return {nullptr, "object \"" + path + "\" has no " + type};
  }
  std::string type = target;
  // Without `#N` the first match is meant. `Button#2` needs three active buttons; with two, the
  // error reads "no active Button #2 (found 2)".
  int n = 0;
  if (auto hash = target.find('#'); hash != std::string::npos) {
    type = target.substr(0, hash);
    if (!parseIndex(target.substr(hash + 1), n))
      return {nullptr, "bad index in \"" + target + "\""};
  }
  std::vector<std::shared_ptr<Component>> found;
  for (Object r : Object::roots()) collectActive(r, type, found);
  if (static_cast<size_t>(n) >= found.size())
    return {nullptr, "no active " + type + (n ? " #" + std::to_string(n) : "") + " (found " +
                         std::to_string(found.size()) + ")"};
  return {found[static_cast<size_t>(n)], ""};
}

bool splitTargetDot(const std::string& s, std::string& target, std::string& rest) {
  // The dot ends the target after any PATH: part (paths may hold dots).
  size_t from = 0;
  // Searching from the last colon skips dots in the path: `Menu/v1.2:Label.text` splits into
  // `Menu/v1.2:Label` and `text`.
  if (auto colon = s.rfind(':'); colon != std::string::npos) from = colon;
  auto dot = s.find('.', from);
  if (dot == std::string::npos) return false;
  target = s.substr(0, dot);
  rest = s.substr(dot + 1);
  return !target.empty() && !rest.empty();
}

namespace {

// One step of a field path: `name` or `name[N]`.
struct Step {
  std::string name;
  // -1 means no element was named; parseIndex never yields a negative number, so the two cannot be
  // confused.
  int index = -1;
};

// False with the reason in *why when a step is malformed.
bool parseSteps(const std::string& path, std::vector<Step>& out, std::string* why) {
  size_t from = 0;
  // One turn for each dot-separated segment. `items[2].name` gives {items, 2} and {name, -1}.
  // After a failure `out` may already hold earlier steps.
  for (;;) {
    size_t dot = path.find('.', from);
    std::string seg = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    Step st;
    st.name = seg;
    if (auto br = seg.find('['); br != std::string::npos) {
      // The check for `]` must come first: for `a[` the length seg.size() - br - 2 would wrap
      // around. For `items[2]` it is 8 - 5 - 2 = 1, the digit alone; `items[]` yields an empty
      // string, which parseIndex refuses.
      if (seg.back() != ']' || !parseIndex(seg.substr(br + 1, seg.size() - br - 2), st.index)) {
        *why = "bad element in \"" + seg + "\"";
        return false;
      }
      st.name = seg.substr(0, br);
    }
    if (st.name.empty()) {
      *why = "bad field \"" + path + "\"";
      return false;
    }
    out.push_back(st);
    if (dot == std::string::npos) return true;
    from = dot + 1;
  }
}

// Checks an element step against the field's array, or "" when it fits.
template <class F, class H>
std::string elementError(const F& f, const H& host, const Step& st) {
  if (st.index < 0) return "";
  if (!f.isArray) return st.name + " is not an array";
  int n = f.size(host);
  if (st.index >= n)
    return st.name + "[" + std::to_string(st.index) + "] is outside the array of " +
           std::to_string(n);
  return "";
}

}  // namespace

FieldRef resolveField(const std::string& targetDotField) {
  FieldRef f;
  std::string target, path;
  if (!splitTargetDot(targetDotField, target, path)) {
    f.error = "expected TARGET.FIELD, got \"" + targetDotField + "\"";
    return f;
  }
  TargetRef t = resolveTarget(target);
  if (!t.comp) {
    f.error = t.error;
    return f;
  }
  f.comp = t.comp;
  std::vector<Step> steps;
  if (!parseSteps(path, steps, &f.error)) return f;
  const Step& first = steps.front();
  f.index = first.index;
  // A real field called "object" takes precedence over the pseudo-field, which stands alone,
  // without an index or further steps.
  if (steps.size() == 1 && first.name == "object" && first.index < 0 &&
      !t.comp->classInfo().field("object")) {
    f.selfObject = true;
    return f;
  }
  f.field = t.comp->classInfo().field(first.name);
  if (!f.field) {
    f.error = t.comp->className() + " has no field \"" + first.name + "\"";
    return f;
  }
  // Assigns and tests at once: an empty result also leaves f.error empty, the mark of success.
  if ((f.error = elementError(*f.field, *f.comp, first)).size()) return f;
  // Into the records the path goes through.
  const RecordInfo& (*info)() = f.field->recordInfo;
  std::string name = first.name;
  void* rec = nullptr;
  // Each turn enters the value reached by step i - 1 and looks up step i in it. At the top, f
  // still describes the previous step.
  for (size_t i = 1; i < steps.size(); ++i) {
    const Step& st = steps[i];
    const Step& prev = steps[i - 1];
    bool wantsIndex = f.recField ? f.recField->isArray : f.field->isArray;
    if (wantsIndex && prev.index < 0) {
      f.error = name + " is an array: name an element, " + name + "[N]." + st.name;
      return f;
    }
    if (!info) {
      // A held component: on through its own fields.
      auto held = f.component();
      if (!held) {
        f.error = name + " holds no record or component with fields";
        return f;
      }
      // Starts afresh at the held component. Clearing rec and recField matters, since the
      // accessors prefer recField and would otherwise read the record left behind.
      f = FieldRef{held, held->classInfo().field(st.name), nullptr, nullptr, st.index, false, ""};
      if (!f.field) {
        f.error = held->className() + " has no field \"" + st.name + "\"";
        return f;
      }
      if ((f.error = elementError(*f.field, *f.comp, st)).size()) return f;
      info = f.field->recordInfo;
      name = st.name;
      continue;
    }
    // The first record comes out of the component, deeper ones out of the record around them;
    // prev.index picks the element.
    rec = f.recField ? f.recField->recordAt(f.rec, prev.index)
                     : f.field->recordAt(*f.comp, prev.index);
    const RecordField* rf = info().field(st.name);
    if (!rec || !rf) {
      f.error = name + " (" + info().name + ") has no field \"" + st.name + "\"";
      return f;
    }
    f.rec = rec;
    f.recField = rf;
    f.index = st.index;
    if ((f.error = elementError(*rf, static_cast<const void*>(rec), st)).size()) return f;
    info = rf->recordInfo;
    name = st.name;
  }
  return f;
}

// selfObject is tested first because both field pointers are null then. recField comes before
// field because on a record path both are set, and field is still the component field where the
// path entered the records.
std::string FieldRef::text() const {
  if (selfObject) return comp->object().name();
  if (recField) return index >= 0 ? recField->textAt(rec, index) : recField->text(rec);
  return index >= 0 ? field->textAt(*comp, index) : field->text(*comp);
}

Object FieldRef::object() const {
  if (selfObject) return comp->object();
  // Fields without an objectAt accessor hold no object and give the empty one; component() treats
  // componentAt likewise.
  if (recField) return recField->objectAt ? recField->objectAt(rec, index) : Object{};
  if (!field->objectAt) return {};
  return field->objectAt(*comp, index);
}

std::shared_ptr<Component> FieldRef::component() const {
  if (selfObject) return nullptr;
  if (recField) return recField->componentAt ? recField->componentAt(rec, index) : nullptr;
  if (!field->componentAt) return nullptr;
  return field->componentAt(*comp, index);
}

bool FieldRef::set(const std::string& value) const {
  // The component's own object can be read but not replaced.
  if (selfObject) return false;
  if (recField) return recField->set(rec, index, value);
  return field->set(*comp, index, value);
}

bool FieldRef::holdsObjects() const {
  if (selfObject) return true;
  return recField ? recField->holdsObjects : field->holdsObjects;
}

}  // namespace sb::scenario
