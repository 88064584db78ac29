#include "engine/scenario/Target.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace sb::scenario {
namespace {

void collectActive(Object o, const std::string& type,
                   std::vector<std::shared_ptr<Component>>& out) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components())
    if (!c->destroyed() && c->className() == type) out.push_back(c);
  for (Object ch : o.children()) collectActive(ch, type, out);
}

bool parseIndex(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < 0 || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

TargetRef resolveTarget(const std::string& target) {
  if (auto colon = target.rfind(':'); colon != std::string::npos) {
    std::string path = target.substr(0, colon), type = target.substr(colon + 1);
    Object o = Object::findIncludingInactive(path);
    if (!o.alive()) return {nullptr, "no object at path \"" + path + "\""};
    for (auto& c : o.components())
      if (!c->destroyed() && c->className() == type) return {c, ""};
    return {nullptr, "object \"" + path + "\" has no " + type};
  }
  std::string type = target;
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
  if (auto colon = s.rfind(':'); colon != std::string::npos) from = colon;
  auto dot = s.find('.', from);
  if (dot == std::string::npos) return false;
  target = s.substr(0, dot);
  rest = s.substr(dot + 1);
  return !target.empty() && !rest.empty();
}

FieldRef resolveField(const std::string& targetDotField) {
  FieldRef f;
  std::string target, field;
  if (!splitTargetDot(targetDotField, target, field)) {
    f.error = "expected TARGET.FIELD, got \"" + targetDotField + "\"";
    return f;
  }
  TargetRef t = resolveTarget(target);
  if (!t.comp) {
    f.error = t.error;
    return f;
  }
  f.comp = t.comp;
  if (auto br = field.find('['); br != std::string::npos) {
    if (field.back() != ']' || !parseIndex(field.substr(br + 1, field.size() - br - 2), f.index)) {
      f.error = "bad element in \"" + field + "\"";
      return f;
    }
    field = field.substr(0, br);
  }
  if (field == "object" && !t.comp->classInfo().field("object")) {
    f.selfObject = true;
    return f;
  }
  f.field = t.comp->classInfo().field(field);
  if (!f.field) {
    f.error = t.comp->className() + " has no field \"" + field + "\"";
    return f;
  }
  if (f.index >= 0) {
    if (!f.field->isArray) {
      f.error = field + " is not an array";
    } else if (f.index >= f.field->size(*f.comp)) {
      f.error = field + "[" + std::to_string(f.index) + "] is outside the array of " +
                std::to_string(f.field->size(*f.comp));
    }
  }
  return f;
}

std::string FieldRef::text() const {
  if (selfObject) return comp->object().name();
  return index >= 0 ? field->textAt(*comp, index) : field->text(*comp);
}

Object FieldRef::object() const {
  if (selfObject) return comp->object();
  if (!field->objectAt) return {};
  return field->objectAt(*comp, index);
}

std::shared_ptr<Component> FieldRef::component() const {
  if (selfObject || !field->componentAt) return nullptr;
  return field->componentAt(*comp, index);
}

}  // namespace sb::scenario
