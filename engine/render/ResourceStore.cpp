#include "engine/render/ResourceStore.h"

#include "engine/render/Render.h"
#include "engine/render/RenderFields.h"

namespace sb::render {

// Never destroyed: subsystems and components may free resources while the
// program exits, after function statics are gone.
Store& store() {
  static Store* s = new Store;
  return *s;
}

MeshData* meshData(Mesh m) {
  return store().meshes.get(m.index(), m.generation());
}
ShaderData* shaderData(Shader s) {
  return store().shaders.get(s.index(), s.generation());
}
MaterialData* materialData(Material m) {
  return store().materials.get(m.index(), m.generation());
}
TextureData* textureData(TextureHandle t) {
  return store().textures.get(t.index, t.gen);
}
RenderTextureData* renderTextureData(RenderTexture r) {
  return store().renderTextures.get(r.index(), r.generation());
}

ResourceCounts liveResources() {
  const Store& s = store();
  return {static_cast<int>(s.meshes.liveCount()), static_cast<int>(s.materials.liveCount()),
          static_cast<int>(s.textures.liveCount()), static_cast<int>(s.renderTextures.liveCount())};
}

void ageTemporaryPool() {
  Store& s = store();
  ++s.frame;
  std::vector<RenderTexture> stale;
  s.renderTextures.forEach([&](uint32_t i, uint32_t g, RenderTextureData& d) {
    // Kept a few frames so effects that take one every frame reuse it.
    if (d.temporary && !d.inUse && d.lastUsedFrame + 4 < s.frame)
      stale.push_back(ResourceAccess::renderTexture(i, g));
  });
  for (auto& r : stale) r.destroy();
}

std::string resourceText(const Mesh& m) {
  return m.valid() ? m.name() : "none";
}
std::string resourceText(const Material& m) {
  return m.valid() ? m.name() : "none";
}
std::string resourceText(const Shader& s) {
  return s.valid() ? s.name() : "none";
}
std::string resourceText(const RenderTexture& r) {
  return r.valid() ? r.name() : "none";
}
std::string resourceText(const TextureHandle& t) {
  return textureAlive(t) ? textureName(t) : "none";
}

}  // namespace sb::render
