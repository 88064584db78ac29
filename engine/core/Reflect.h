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
#include <iterator>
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

struct RecordInfo;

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
  // For fields that hold plain records (or arrays of them): the records' own
  // fields, and the record held (element i for arrays; -1 for scalar).
  const RecordInfo& (*recordInfo)() = nullptr;
  std::function<void*(Component&, int)> recordAt;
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

// ---- Plain records ----
//
// A record is a plain struct that a component holds by value (a car's axles, its
// gearbox): it registers its own fields, so tools reach them as
// `FIELD.FIELD` or `FIELD[N].FIELD`. Put SB_RECORD(Record) in the struct's body
// and SB_REFLECT_RECORD(Record) { r.field(...); } in its .cpp. A component (or
// record) field holding a record, a std::vector or sb::Array of records, is then
// registered like any other field.

// A field reached through a pointer to what holds it (a component or a record).
struct RecordField {
  std::string name;
  bool isArray = false;
  bool holdsObjects = false;
  const RecordInfo& (*recordInfo)() = nullptr;  // set when the field holds records
  std::function<std::string(const void*)> text;
  std::function<std::string(const void*, int)> textAt;
  std::function<int(const void*)> size;  // arrays only
  std::function<bool(void*, int, const std::string&)> set;
  std::function<Object(const void*, int)> objectAt;
  std::function<std::shared_ptr<Component>(const void*, int)> componentAt;
  std::function<void*(void*, int)> recordAt;  // records only: the one held (element i)
  std::function<void(void*, const std::function<Object(Object)>&)> remap;
};

struct RecordInfo {
  std::string name;
  std::vector<RecordField> fields;
  const RecordField* field(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

template <class T>
concept ReflectedRecord = requires {
  T::recordInfo();
};

namespace detail {

// "{a: 1, b: true}": a record's fields as text.
inline std::string recordText(const RecordInfo& info, const void* rec) {
  std::string s = "{";
  for (size_t i = 0; i < info.fields.size(); ++i)
    s += (i ? ", " : "") + info.fields[i].name + ": " + info.fields[i].text(rec);
  return s + "}";
}

inline void remapRecord(const RecordInfo& info, void* rec,
                        const std::function<Object(Object)>& map) {
  for (auto& f : info.fields)
    if (f.remap) f.remap(rec, map);
}

template <class A>
auto& elementAt(A& a, int i) {
  if constexpr (requires { a.vector(); })
    return a.vector()[static_cast<size_t>(i)];
  else
    return a[static_cast<size_t>(i)];
}

// How a field of type M reads, writes and exposes what it holds, given the
// member's address for a host pointer.
template <class M>
RecordField describe(const std::string& name, std::function<M*(void*)> ptr) {
  RecordField f;
  f.name = name;
  auto cptr = [ptr](const void* h) -> const M& { return *ptr(const_cast<void*>(h)); };
  if constexpr (IsArray<M>::value) {
    using E = typename IsArray<M>::Elem;
    f.isArray = true;
    f.size = [cptr](const void* h) { return static_cast<int>(std::size(cptr(h))); };
    auto inRange = [cptr](const void* h, int i) {
      return i >= 0 && i < static_cast<int>(std::size(cptr(h)));
    };
    if constexpr (ReflectedRecord<E>) {
      f.recordInfo = &E::recordInfo;
      f.textAt = [cptr, inRange](const void* h, int i) {
        if (!inRange(h, i)) throw IndexError("index " + std::to_string(i));
        return recordText(E::recordInfo(), &elementAt(cptr(h), i));
      };
      f.set = [](void*, int, const std::string&) { return false; };
      f.recordAt = [ptr, inRange](void* h, int i) -> void* {
        return inRange(h, i) ? &elementAt(*ptr(h), i) : nullptr;
      };
      f.remap = [ptr](void* h, const std::function<Object(Object)>& map) {
        for (auto& e : *ptr(h)) remapRecord(E::recordInfo(), &e, map);
      };
    } else {
      using Tr = FieldTraits<E>;
      static_assert(Tr::supported, "unsupported array element type");
      f.holdsObjects = Tr::objects;
      f.textAt = [cptr, inRange](const void* h, int i) {
        if (!inRange(h, i)) throw IndexError("index " + std::to_string(i));
        return Tr::text(elementAt(cptr(h), i));
      };
      f.set = [ptr, inRange](void* h, int i, const std::string& s) {
        return inRange(h, i) && Tr::set(elementAt(*ptr(h), i), s);
      };
      if constexpr (Tr::objects) {
        f.objectAt = [cptr, inRange](const void* h, int i) {
          return inRange(h, i) ? Tr::object(elementAt(cptr(h), i)) : Object{};
        };
        f.componentAt = [cptr, inRange](const void* h, int i) -> std::shared_ptr<Component> {
          return inRange(h, i) ? Tr::component(elementAt(cptr(h), i)) : nullptr;
        };
        f.remap = [ptr](void* h, const std::function<Object(Object)>& map) {
          for (auto& e : *ptr(h)) Tr::remap(e, map);
        };
      }
    }
    f.text = [f](const void* h) {
      std::string s = "[";
      for (int i = 0; i < f.size(h); ++i) s += (i ? ", " : "") + f.textAt(h, i);
      return s + "]";
    };
  } else if constexpr (ReflectedRecord<M>) {
    f.recordInfo = &M::recordInfo;
    f.text = [cptr](const void* h) { return recordText(M::recordInfo(), &cptr(h)); };
    f.textAt = [t = f.text](const void* h, int) { return t(h); };
    f.set = [](void*, int, const std::string&) { return false; };
    f.recordAt = [ptr](void* h, int) -> void* { return ptr(h); };
    f.remap = [ptr](void* h, const std::function<Object(Object)>& map) {
      remapRecord(M::recordInfo(), ptr(h), map);
    };
  } else {
    using Tr = FieldTraits<M>;
    static_assert(Tr::supported, "unsupported field type");
    f.holdsObjects = Tr::objects;
    f.text = [cptr](const void* h) { return Tr::text(cptr(h)); };
    f.textAt = [cptr](const void* h, int) { return Tr::text(cptr(h)); };
    f.set = [ptr](void* h, int, const std::string& s) { return Tr::set(*ptr(h), s); };
    if constexpr (Tr::objects) {
      f.objectAt = [cptr](const void* h, int) { return Tr::object(cptr(h)); };
      f.componentAt = [cptr](const void* h, int) { return Tr::component(cptr(h)); };
      f.remap = [ptr](void* h, const std::function<Object(Object)>& map) {
        Tr::remap(*ptr(h), map);
      };
    }
  }
  return f;
}

}  // namespace detail

template <class R>
class RecordBuilder {
 public:
  static RecordInfo build(const char* name) {
    RecordBuilder b;
    b.info_.name = name;
    R::reflect(b);
    return std::move(b.info_);
  }
  template <class M>
  RecordBuilder& field(const std::string& name, M R::*member) {
    info_.fields.push_back(detail::describe<M>(
        name, [member](void* host) { return &(static_cast<R*>(host)->*member); }));
    return *this;
  }

 private:
  RecordInfo info_;
};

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
    RecordField d = detail::describe<M>(
        name, [member](void* host) { return &(static_cast<Cls*>(host)->*member); });
    // The host pointer handed to d is the component itself, as its own class.
    auto host = [](const Component& c) {
      return const_cast<void*>(static_cast<const void*>(&self(c)));
    };
    FieldInfo f;
    f.name = d.name;
    f.isArray = d.isArray;
    f.holdsObjects = d.holdsObjects;
    f.recordInfo = d.recordInfo;
    f.text = [d, host](const Component& c) { return d.text(host(c)); };
    f.textAt = [d, host](const Component& c, int i) { return d.textAt(host(c), i); };
    if (d.size) f.size = [d, host](const Component& c) { return d.size(host(c)); };
    f.set = [d, host](Component& c, int i, const std::string& s) { return d.set(host(c), i, s); };
    if (d.objectAt) {
      f.objectAt = [d, host](const Component& c, int i) { return d.objectAt(host(c), i); };
      f.componentAt = [d, host](const Component& c, int i) { return d.componentAt(host(c), i); };
    }
    if (d.remap)
      f.remap = [d, host](Component& c, const std::function<Object(Object)>& map) {
        d.remap(host(c), map);
      };
    if (d.recordAt) f.recordAt = [d, host](Component& c, int i) { return d.recordAt(host(c), i); };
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
  ClassInfo info_;
};

}  // namespace sb

// Put SB_RECORD(Record) in a plain record's body and SB_REFLECT_RECORD(Record)
// { r.field(...); } in its .cpp (inside the same namespace) to register its fields.
#define SB_RECORD(Cls)                         \
 public:                                       \
  static const ::sb::RecordInfo& recordInfo(); \
  static void reflect(::sb::RecordBuilder<Cls>& r);

#define SB_REFLECT_RECORD(Cls)                                                  \
  const ::sb::RecordInfo& Cls::recordInfo() {                                   \
    static const ::sb::RecordInfo info = ::sb::RecordBuilder<Cls>::build(#Cls); \
    return info;                                                                \
  }                                                                             \
  void Cls::reflect([[maybe_unused]] ::sb::RecordBuilder<Cls>& r)
