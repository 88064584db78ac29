#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/RenderCore.h"
#include "engine/render/ResourceStore.h"

namespace sb::render {

namespace {

// Null means either that the shader no longer resolves or that it does not declare the property.
// The result points into the shader's own table, so use it at once and don't keep it.
const UniformDecl* declOf(const MaterialData& d, const std::string& prop) {
  ShaderData* s = shaderData(d.shader);
  if (!s) return nullptr;
  auto it = s->uniforms.find(prop);
  return it == s->uniforms.end() ? nullptr : &it->second;
}

// Copies at most four declared defaults and leaves the other components as Vec4 initialises them.
// With defaults of {0.5, 2}, only x and y are written.
Vec4 defaultVector(const MaterialData& d, const std::string& prop) {
  const UniformDecl* u = declOf(d, prop);
  Vec4 v;
  if (!u) return v;
  float* out[4] = {&v.x, &v.y, &v.z, &v.w};
  for (size_t i = 0; i < 4 && i < u->defaults.size(); ++i) *out[i] = u->defaults[i];
  return v;
}

// Setters that alter stored render settings or property values must end here, since version() is
// how a caller can tell that something changed.
void touch(MaterialData& d) {
  ++d.version;
}

}  // namespace

Material Material::create(Shader shader, const std::string& name) {
  if (!shader.valid()) {
    logLine("render: material '" + name + "' needs a shader");
    return {};
  }
  MaterialData d;
  d.name = name.empty() ? shader.name() : name;
  d.shader = shader;
  // Blend, queue and sidedness are copied from the shader once, at creation, and belong to the
  // material afterwards.
  d.blend = shader.defaultBlend();
  d.queue = shader.defaultQueue();
  d.twoSided = shader.defaultTwoSided();
  auto [i, g] = store().materials.add(std::move(d));
  return Material(i, g);
}

Material Material::create(const std::string& shaderName, const std::string& name) {
  Shader s = Shader::find(shaderName);
  if (!s.valid()) return {};  // find logged why
  return create(s, name);
}

bool Material::valid() const {
  return materialData(*this) != nullptr;
}

void Material::destroy() {
  if (valid()) store().materials.remove(index_, gen_);
}

Material Material::copy(const std::string& name) const {
  MaterialData* d = materialData(*this);
  if (!d) return {};
  // A full copy by value, taken before the store is added to, so the new material shares no
  // override tables with its source.
  MaterialData c = *d;
  if (!name.empty()) c.name = name;
  // The copy counts its own changes from 1, so versions can be compared only for the same
  // material.
  c.version = 1;
  auto [i, g] = store().materials.add(std::move(c));
  return Material(i, g);
}

const std::string& Material::name() const {
  // Static because the function returns a reference, which must outlive the call even when the
  // handle is dead.
  static const std::string none = "none";
  MaterialData* d = materialData(*this);
  return d ? d->name : none;
}
void Material::setName(const std::string& name) {
  // Renaming leaves the version alone, unlike the other setters.
  if (MaterialData* d = materialData(*this)) d->name = name;
}
Shader Material::shader() const {
  MaterialData* d = materialData(*this);
  return d ? d->shader : Shader();
}
void Material::setShader(Shader s) {
  MaterialData* d = materialData(*this);
  if (!d || !s.valid()) return;
  // Overrides stay, being keyed by name, and so do blend, queue and sidedness: the new shader's
  // defaults for those are not applied.
  d->shader = s;
  touch(*d);
}

void Material::setColor(const std::string& prop, Color c) {
  // Colours share the vector table, so setColor and setVector on one property overwrite each
  // other.
  setVector(prop, {c.r, c.g, c.b, c.a});
}
Color Material::color(const std::string& prop) const {
  Vec4 v = vector(prop);
  return {v.x, v.y, v.z, v.w};
}
void Material::setVector(const std::string& prop, Vec4 v) {
  MaterialData* d = materialData(*this);
  if (!d) return;
  d->vectors[prop] = v;
  touch(*d);
}
Vec4 Material::vector(const std::string& prop) const {
  MaterialData* d = materialData(*this);
  if (!d) return {};
  auto it = d->vectors.find(prop);
  return it != d->vectors.end() ? it->second : defaultVector(*d, prop);
}
void Material::setFloat(const std::string& prop, float v) {
  MaterialData* d = materialData(*this);
  if (!d) return;
  // Floats have a table of their own: a value set here is not seen by vector(), nor one from
  // setVector by getFloat().
  d->floats[prop] = v;
  touch(*d);
}
float Material::getFloat(const std::string& prop) const {
  MaterialData* d = materialData(*this);
  if (!d) return 0;
  auto it = d->floats.find(prop);
  // An unset float reads the first component of the declared default.
  return it != d->floats.end() ? it->second : defaultVector(*d, prop).x;
}
void Material::setMatrix(const std::string& prop, const Mat4& m) {
  MaterialData* d = materialData(*this);
  if (!d) return;
  d->matrices[prop] = m;
  touch(*d);
}
Mat4 Material::matrix(const std::string& prop) const {
  MaterialData* d = materialData(*this);
  if (!d) return {};
  auto it = d->matrices.find(prop);
  // Matrices ignore the shader's declaration and fall back to identity.
  return it != d->matrices.end() ? it->second : Mat4::identity();
}
void Material::setTexture(const std::string& prop, TextureHandle t) {
  MaterialData* d = materialData(*this);
  if (!d) return;
  // Texture, offset and scale share one entry, created on first use by any of their setters, so
  // changing one keeps the other two.
  d->textures[prop].texture = t;
  touch(*d);
}
TextureHandle Material::texture(const std::string& prop) const {
  MaterialData* d = materialData(*this);
  if (!d) return {};
  auto it = d->textures.find(prop);
  return it != d->textures.end() ? it->second.texture : TextureHandle{};
}
void Material::setTextureOffset(const std::string& prop, Vec2 offset) {
  MaterialData* d = materialData(*this);
  if (!d) return;
  d->textures[prop].offset = offset;
  touch(*d);
}
Vec2 Material::textureOffset(const std::string& prop) const {
  MaterialData* d = materialData(*this);
  if (!d) return {};
  auto it = d->textures.find(prop);
  return it != d->textures.end() ? it->second.offset : Vec2{0, 0};
}
void Material::setTextureScale(const std::string& prop, Vec2 scale) {
  MaterialData* d = materialData(*this);
  if (!d) return;
  d->textures[prop].scale = scale;
  touch(*d);
}
Vec2 Material::textureScale(const std::string& prop) const {
  MaterialData* d = materialData(*this);
  if (!d) return {1, 1};
  auto it = d->textures.find(prop);
  return it != d->textures.end() ? it->second.scale : Vec2{1, 1};
}
bool Material::hasProperty(const std::string& prop) const {
  MaterialData* d = materialData(*this);
  // Asks the shader, not the overrides: a value stored under an undeclared name still gives false.
  return d && declOf(*d, prop) != nullptr;
}

bool Material::readsProperty(const std::string& prop) const {
  if (!hasProperty(prop)) return false;
  GlDevice* g = gpu();
  return !g || g->reads(*this, prop);
}

bool Material::twoSided() const {
  MaterialData* d = materialData(*this);
  return d && d->twoSided;
}
void Material::setTwoSided(bool on) {
  MaterialData* d = materialData(*this);
  if (!d) return;
  d->twoSided = on;
  touch(*d);
}
BlendMode Material::blend() const {
  MaterialData* d = materialData(*this);
  return d ? d->blend : BlendMode::Opaque;
}
void Material::setBlend(BlendMode b) {
  MaterialData* d = materialData(*this);
  if (!d) return;
  // Switching between opaque and blended moves it to the matching queue, as long
  // as nobody chose a queue of their own.
  if (b != BlendMode::Opaque && d->queue == kQueueGeometry) d->queue = kQueueTransparent;
  // Only the exact default queue counts as unchosen. Going from opaque to blended moves
  // kQueueGeometry to kQueueTransparent and going back reverses it, while a queue equal to neither
  // stays put.
  if (b == BlendMode::Opaque && d->queue == kQueueTransparent) d->queue = kQueueGeometry;
  d->blend = b;
  touch(*d);
}
int Material::renderQueue() const {
  MaterialData* d = materialData(*this);
  return d ? d->queue : kQueueGeometry;
}
void Material::setRenderQueue(int q) {
  MaterialData* d = materialData(*this);
  if (!d) return;
  d->queue = q;
  touch(*d);
}
uint64_t Material::version() const {
  MaterialData* d = materialData(*this);
  // Zero marks a dead handle.
  return d ? d->version : 0;
}

}  // namespace sb::render
