// Shaders and materials.
//
// A shader is a pair of GLSL ES 3.00 files in assets/shaders/: NAME.vert and
// NAME.frag (each starts with `#version 300 es`). Lines the loader reads:
//   #include "common.glsl"         text of another file in assets/shaders/
//   #pragma sb passes 2             passes 0..n-1, compiled with SB_PASS = pass
//   #pragma sb lod 100 50           variants, compiled with SB_LOD = lod; the
//                                   highest one <= the shader's maximum LOD draws
//   #pragma sb blend alpha          default blend of its materials
//                                   (opaque, alpha, additive, multiply)
//   #pragma sb queue 3000           default render queue
//   #pragma sb cull off             default two-sided
// A uniform declaration may give a default after it: `uniform vec4 _Color; //
// default 1 1 1 1`. Texture properties are sampler2D uniforms; `NAME_ST` (vec4:
// scale xy, offset zw) carries a texture property's scale and offset.
//
// Built-in uniforms every shader may declare (see assets/shaders/common.glsl):
// sb_Model, sb_View, sb_Proj, sb_MVP, sb_NormalMatrix (mat4), sb_CameraPos
// (vec3), sb_Time (float), the light and fog uniforms, and for projector passes
// sb_Projector (mat4, world to projector texture space 0..1). Vertex inputs:
// location 0 position (vec3), 1 normal (vec3), 2 uv (vec2), 3 colour (vec4).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace sb::render {

enum class BlendMode { Opaque, Alpha, Additive, Multiply };

// Render queues: lower draws first. From kQueueTransparent on, objects draw back
// to front without writing depth.
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;

class Shader {
 public:
  Shader() = default;

  // The shader NAME from assets/shaders/NAME.vert and NAME.frag, loaded once and
  // kept for the run. Missing or unreadable files: none and one log line.
  static Shader find(const std::string& name);
  // Caps every shader's LOD (default: no cap).
  static void setGlobalMaximumLOD(int lod);
  static int globalMaximumLOD();

  bool valid() const;
  explicit operator bool() const { return valid(); }
  bool operator==(const Shader&) const = default;
  const std::string& name() const;

  // The highest variant LOD this shader may use (default: no cap). Shared by
  // every material of the shader.
  int maximumLOD() const;
  void setMaximumLOD(int lod);
  // Declared variant LODs, highest first (one entry 0 when it declares none).
  std::vector<int> lods() const;
  // The variant that draws now: the highest declared LOD <= min(maximumLOD,
  // global cap); -1 when none fits (the shader then draws nothing).
  int activeLOD() const;
  int passCount() const;
  // Declares a uniform of this name (any type).
  bool hasProperty(const std::string& name) const;

  BlendMode defaultBlend() const;
  int defaultQueue() const;
  bool defaultTwoSided() const;

  uint32_t index() const { return index_; }
  uint32_t generation() const { return gen_; }

 private:
  friend class ResourceAccess;
  Shader(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

class Material {
 public:
  Material() = default;

  // A material of the shader, with the shader's defaults. None shader: none and a
  // log line.
  static Material create(Shader shader, const std::string& name = "");
  static Material create(const std::string& shaderName, const std::string& name = "");

  bool valid() const;
  explicit operator bool() const { return valid(); }
  bool operator==(const Material&) const = default;
  // Frees it at once; every copy of the handle becomes none.
  void destroy();
  // A new material with the same shader, properties and states.
  Material copy(const std::string& name = "") const;

  const std::string& name() const;
  void setName(const std::string& name);
  Shader shader() const;
  void setShader(Shader s);

  // Properties by name. Reading one that was never set gives the shader's
  // default, else zero (textures: none, scale (1, 1), offset (0, 0)).
  void setColor(const std::string& prop, Color c);
  Color color(const std::string& prop) const;
  void setFloat(const std::string& prop, float v);
  float getFloat(const std::string& prop) const;
  void setVector(const std::string& prop, Vec4 v);
  Vec4 vector(const std::string& prop) const;
  void setMatrix(const std::string& prop, const Mat4& m);
  Mat4 matrix(const std::string& prop) const;
  void setTexture(const std::string& prop, TextureHandle t);
  TextureHandle texture(const std::string& prop) const;
  void setTextureOffset(const std::string& prop, Vec2 offset);
  Vec2 textureOffset(const std::string& prop) const;
  void setTextureScale(const std::string& prop, Vec2 scale);
  Vec2 textureScale(const std::string& prop) const;
  // The shader declares it (a material can still hold values the shader ignores).
  bool hasProperty(const std::string& prop) const;
  // Drawing with it now reads the property: some pass of the shader's variant at
  // its active LOD uses it (a variant that leaves a texture out never samples it,
  // so whatever would make that texture can be skipped). Without a GL device,
  // whether the shader declares it.
  bool readsProperty(const std::string& prop) const;
  // "_Color" and "_MainTex", the usual main colour and texture.
  void setMainColor(Color c) { setColor("_Color", c); }
  Color mainColor() const { return color("_Color"); }
  void setMainTexture(TextureHandle t) { setTexture("_MainTex", t); }
  TextureHandle mainTexture() const { return texture("_MainTex"); }

  bool twoSided() const;
  void setTwoSided(bool on);
  BlendMode blend() const;
  void setBlend(BlendMode b);
  bool alphaBlended() const { return blend() == BlendMode::Alpha; }
  void setAlphaBlended(bool on) { setBlend(on ? BlendMode::Alpha : BlendMode::Opaque); }
  int renderQueue() const;
  void setRenderQueue(int q);

  uint64_t version() const;  // counts every change
  uint32_t index() const { return index_; }
  uint32_t generation() const { return gen_; }

 private:
  friend class ResourceAccess;
  Material(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace sb::render
