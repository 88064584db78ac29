// How renderer handles and enums read as registered component fields.
//
// Components register fields of type Mesh, Material, Shader, TextureHandle and
// RenderTexture (and arrays of them) like any other field; they read as the
// resource's name ("none" for none) and cannot be set from text. Enums of the
// renderer read and set by their names.
#pragma once

#include <iterator>
#include <string>
#include <type_traits>

#include "engine/core/Reflect.h"

namespace sb::render {

class Mesh;
class Material;
class Shader;
class RenderTexture;
struct TextureHandle;

// Names of an enum's values, in order: specialise with
// `static constexpr const char* names[] = {...};`.
template <class E>
struct EnumNames {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::names;
};

std::string resourceText(const Mesh& m);
std::string resourceText(const Material& m);
std::string resourceText(const Shader& s);
std::string resourceText(const RenderTexture& r);
std::string resourceText(const TextureHandle& t);

template <class H>
concept RenderResource =
    std::is_same_v<H, Mesh> || std::is_same_v<H, Material> || std::is_same_v<H, Shader> ||
    std::is_same_v<H, RenderTexture> || std::is_same_v<H, TextureHandle>;

}  // namespace sb::render

namespace sb {

template <class H>
struct FieldTraits<H, std::enable_if_t<render::RenderResource<H>>> {
  static constexpr bool supported = true, objects = false;
  static std::string text(const H& h) { return render::resourceText(h); }
  static bool set(H&, const std::string&) { return false; }
  static Object object(const H&) { return {}; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<render::NamedEnum<E>>> {
  static constexpr bool supported = true, objects = false;
  static std::string text(E v) {
    auto i = static_cast<size_t>(v);
    return i < std::size(render::EnumNames<E>::names) ? render::EnumNames<E>::names[i] : "?";
  }
  static bool set(E& v, const std::string& s) {
    for (size_t i = 0; i < std::size(render::EnumNames<E>::names); ++i)
      if (s == render::EnumNames<E>::names[i]) return v = static_cast<E>(i), true;
    return false;
  }
  static Object object(E) { return {}; }
};

}  // namespace sb
