#include "engine/render/Renderer.h"

namespace sb::render {

Renderer::Renderer(const Renderer& o)
    : Component(o), materials_(o.materials_), owned_(o.owned_.size(), false) {
  // A copied object gets copies of the original's own materials, never the same ones.
  for (size_t i = 0; i < materials_.size(); ++i)
    if (o.owned_[i]) {
      materials_[i] = o.materials_[i].copy();
      owned_[i] = true;
    }
}

// Own copies are freed in onRelease, not here: the store may be gone at exit.
Renderer::~Renderer() = default;

Material Renderer::sharedMaterial() const {
  return materials_.empty() ? Material() : materials_[0];
}

void Renderer::setSharedMaterial(Material m) {
  if (materials_.empty()) {
    materials_.push_back(m);
    owned_.push_back(false);
    return;
  }
  if (owned_[0]) materials_[0].destroy();
  materials_[0] = m;
  owned_[0] = false;
}

void Renderer::setSharedMaterials(std::vector<Material> ms) {
  releaseOwned();
  materials_ = std::move(ms);
  owned_.assign(materials_.size(), false);
}

Material Renderer::material() {
  if (materials_.empty() || !materials_[0].valid()) return {};
  if (!owned_[0]) {
    // Only the first call copies; later ones return the same instance, so edits to it add up and
    // leave the shared material alone.
    materials_[0] = materials_[0].copy(materials_[0].name() + " (Instance)");
    owned_[0] = true;
  }
  return materials_[0];
}

std::vector<Material> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!owned_[i] && materials_[i].valid()) {
      materials_[i] = materials_[i].copy(materials_[i].name() + " (Instance)");
      owned_[i] = true;
    }
  return materials_;
}

bool Renderer::isVisible() const {
  uint64_t now = time::frameCount();
  // Drawn in this frame or the one before: at frame 10, marks 9 and 10 count, 8 does not. 0 means
  // never drawn.
  return visibleFrame_ != 0 && visibleFrame_ + 1 >= now;
}

void Renderer::onRelease() {
  releaseOwned();
}

void Renderer::releaseOwned() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (owned_[i]) {
      materials_[i].destroy();
      // Clearing the flag makes a second call harmless, such as onDestroy after the slots were
      // already released.
      owned_[i] = false;
    }
}

}  // namespace sb::render
