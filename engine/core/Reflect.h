// Registered fields and operations of component classes, by name.
//
// Every component class registers the fields its scene sets (and its private
// working fields) and its public operations. Fields read as text and can be set
// from text when they hold a number, a flag or a text; fields that hold objects or
// components expose what they hold, so tools (the scenario runner, button wiring)
// can reach it.
#pragma once

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace sb {

class Component;
template <class T>
class Ref;
void logLine(const std::string& line);

std::string formatFloat(double v);
std::string formatVec3(Vec3 v);
std::string formatColor(Color c);
std::optional<double> parseNumber(const std::string& s);

struct FieldInfo {
  std::string name;
  bool isArray = false;
  bool holdsObjects = false;  // objects or components
  // Text of the whole field (arrays: "[a, b]") or of element i.
  std::function<std::string(const Component&)> text;
  std::function<std::string(const Component&, int)> textAt;
  std::function<int(const Component&)> size;  // arrays only
  // Sets from text; false when the field is not settable or the text does not fit.
  std::function<bool(Component&, int index, const std::string&)> set;
  // For object/component fields: the object held (element i for arrays; -1 for scalar).
  std::function<Object(const Component&, int)> objectAt;
  // For component fields: the component held.
  std::function<std::shared_ptr<Component>(const Component&, int)> componentAt;
  // Rewrites held objects/components through map (object copies use it).
  std::function<void(Component&, const std::function<Object(Object)>&)> remap;
};

struct OpInfo {
  std::string name;
  bool takesInt = false;
  std::function<void(Component&, int)> fn;
};

struct ClassInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const FieldInfo* field(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OpInfo* op(const std::string& n) const {
    for (auto& o : ops)
      if (o.name == n) return &o;
    return nullptr;
  }
};

// How a field type reads, writes and exposes objects.
template <class T, class = void>
struct FieldTraits {
  static constexpr bool supported = false;
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool supported = true, objects = false;
  static std::string text(const T& v) {
    if constexpr (std::is_floating_point_v<T>)
      return formatFloat(static_cast<double>(v));
    else
      return std::to_string(v);
  }
  static bool set(T& v, const std::string& s) {
    auto n = parseNumber(s);
    if (!n) return false;
    if constexpr (std::is_integral_v<T>) {
      if (*n != std::floor(*n)) return false;
      // Outside the type's range the conversion is undefined: refuse the text.
      if (*n < static_cast<double>(std::numeric_limits<T>::min()) ||
          *n >= std::ldexp(1.0, std::numeric_limits<T>::digits))
        return false;
    } else {
      if (std::isfinite(*n) && std::fabs(*n) > std::numeric_limits<T>::max()) return false;
    }
    v = static_cast<T>(*n);
    return true;
  }
  static Object object(const T&) { return {}; }
};

template <>
struct FieldTraits<bool> {
  static constexpr bool supported = true, objects = false;
  static std::string text(bool v) { return v ? "true" : "false"; }
  static bool set(bool& v, const std::string& s) {
    if (s == "true" || s == "1") return v = true, true;
    if (s == "false" || s == "0") return v = false, true;
    return false;
  }
  static Object object(bool) { return {}; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool supported = true, objects = false;
  static std::string text(const std::string& v) { return v; }
  static bool set(std::string& v, const std::string& s) { return v = s, true; }
  static Object object(const std::string&) { return {}; }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr bool supported = true, objects = false;
  static std::string text(Vec3 v) { return formatVec3(v); }
  static bool set(Vec3&, const std::string&) { return false; }
  static Object object(Vec3) { return {}; }
};

template <>
struct FieldTraits<Color> {
  static constexpr bool supported = true, objects = false;
  static std::string text(Color c) { return formatColor(c); }
  static bool set(Color&, const std::string&) { return false; }
  static Object object(Color) { return {}; }
};

template <>
struct FieldTraits<Object> {
  static constexpr bool supported = true, objects = true;
  static std::string text(const Object& o) { return o.alive() ? o.name() : "null"; }
  static bool set(Object&, const std::string&) { return false; }
  static Object object(const Object& o) { return o; }
  static std::shared_ptr<Component> component(const Object&) { return nullptr; }
  static void remap(Object& o, const std::function<Object(Object)>& map) { o = map(o); }
};

template <class U>
struct FieldTraits<Ref<U>> {
  static constexpr bool supported = true, objects = true;
  static std::string text(const Ref<U>& r) {
    auto p = r.lock();
    return p ? p->object().name() : "null";
  }
  static bool set(Ref<U>&, const std::string&) { return false; }
  static Object object(const Ref<U>& r) {
    auto p = r.lock();
    return p ? p->object() : Object{};
  }
  static std::shared_ptr<Component> component(const Ref<U>& r) { return r.lock(); }
  static void remap(Ref<U>& r, const std::function<Object(Object)>& map) {
    auto p = r.lock();
    if (!p) return;
    Object from = p->object();
    Object mapped = map(from);
    if (mapped == from) return;
    // The component in the same place among the copy's components of this type.
    auto mine = from.template getAll<U>();
    auto theirs = mapped.alive() ? mapped.template getAll<U>() : std::vector<Ref<U>>{};
    r = {};
    for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
      if (mine[i].lock() == p) r = theirs[i];
  }
};

namespace detail {
template <class T>
struct IsArray : std::false_type {};
template <class E>
struct IsArray<Array<E>> : std::true_type {
  using Elem = E;
};
template <class E>
struct IsArray<std::vector<E>> : std::true_type {
  using Elem = E;
};

template <class Cls>
std::shared_ptr<Component> cloneOf(const Cls& c) {
  if constexpr (std::is_copy_constructible_v<Cls>) {
    return std::make_shared<Cls>(c);
  } else {
    logLine("cannot copy a " + Cls::staticClassInfo().name + " component");
    return nullptr;
  }
}
}  // namespace detail

template <class Cls>
class ClassBuilder {
 public:
  static ClassInfo build(const char* name) {
    ClassBuilder b;
    b.info_.name = name;
    Cls::reflect(b);
    return std::move(b.info_);
  }

  // Registers a member field under name.
  template <class M>
  ClassBuilder& field(const std::string& name, M Cls::*member) {
    FieldInfo f;
    f.name = name;
    if constexpr (detail::IsArray<M>::value) {
      using E = typename detail::IsArray<M>::Elem;
      using Tr = FieldTraits<E>;
      static_assert(Tr::supported, "unsupported array element type");
      f.isArray = true;
      f.holdsObjects = Tr::objects;
      f.size = [member](const Component& c) { return static_cast<int>((self(c).*member).size()); };
      f.textAt = [member](const Component& c, int i) {
        const auto& a = self(c).*member;
        if (i < 0 || i >= static_cast<int>(a.size()))
          throw IndexError("index " + std::to_string(i));
        return Tr::text(at(a, i));
      };
      f.text = [member](const Component& c) {
        std::string s = "[";
        const auto& a = self(c).*member;
        for (int i = 0; i < static_cast<int>(a.size()); ++i)
          s += (i ? ", " : "") + Tr::text(at(a, i));
        return s + "]";
      };
      f.set = [member](Component& c, int i, const std::string& s) {
        auto& a = self(c).*member;
        if (i < 0 || i >= static_cast<int>(a.size())) return false;
        return Tr::set(at(a, i), s);
      };
      if constexpr (Tr::objects) {
        f.objectAt = [member](const Component& c, int i) {
          const auto& a = self(c).*member;
          if (i < 0 || i >= static_cast<int>(a.size())) return Object{};
          return Tr::object(at(a, i));
        };
        f.componentAt = [member](const Component& c, int i) -> std::shared_ptr<Component> {
          const auto& a = self(c).*member;
          if (i < 0 || i >= static_cast<int>(a.size())) return nullptr;
          return Tr::component(at(a, i));
        };
        f.remap = [member](Component& c, const std::function<Object(Object)>& map) {
          for (auto& e : self(c).*member) Tr::remap(e, map);
        };
      }
    } else {
      using Tr = FieldTraits<M>;
      static_assert(Tr::supported, "unsupported field type");
      f.holdsObjects = Tr::objects;
      f.text = [member](const Component& c) { return Tr::text(self(c).*member); };
      f.textAt = [member](const Component& c, int) { return Tr::text(self(c).*member); };
      f.set = [member](Component& c, int, const std::string& s) {
        return Tr::set(self(c).*member, s);
      };
      if constexpr (Tr::objects) {
        f.objectAt = [member](const Component& c, int) { return Tr::object(self(c).*member); };
        f.componentAt = [member](const Component& c, int) {
          return Tr::component(self(c).*member);
        };
        f.remap = [member](Component& c, const std::function<Object(Object)>& map) {
          Tr::remap(self(c).*member, map);
        };
      }
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A read-only computed field.
  ClassBuilder& readOnly(const std::string& name, std::function<std::string(const Cls&)> get) {
    FieldInfo f;
    f.name = name;
    f.text = [get](const Component& c) { return get(self(c)); };
    f.textAt = [get](const Component& c, int) { return get(self(c)); };
    f.set = [](Component&, int, const std::string&) { return false; };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  ClassBuilder& op(const std::string& name, void (Cls::*fn)()) {
    info_.ops.push_back({name, false, [fn](Component& c, int) { (self(c).*fn)(); }});
    return *this;
  }
  ClassBuilder& op(const std::string& name, void (Cls::*fn)(int)) {
    info_.ops.push_back({name, true, [fn](Component& c, int a) { (self(c).*fn)(a); }});
    return *this;
  }

 private:
  static Cls& self(Component& c) { return static_cast<Cls&>(c); }
  static const Cls& self(const Component& c) { return static_cast<const Cls&>(c); }
  template <class A>
  static auto& at(A& a, int i) {
    return a.vector()[static_cast<size_t>(i)];
  }
  template <class E>
  static auto& at(std::vector<E>& a, int i) {
    return a[static_cast<size_t>(i)];
  }
  template <class E>
  static const auto& at(const std::vector<E>& a, int i) {
    return a[static_cast<size_t>(i)];
  }
  ClassInfo info_;
};

}  // namespace sb
