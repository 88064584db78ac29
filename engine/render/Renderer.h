// The common part of everything a camera draws (mesh renderers, particle
// systems): its materials, shared or its own copies.
//
// Material i draws sub-mesh i. sharedMaterial() is the material asset itself:
// changing it changes every renderer that shares it. material() gives this
// renderer its own copy on first use (made from the shared one, freed with the
// renderer) and from then on draws with the copy.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFields.h"

namespace sb::render {

class Camera;

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& o);
  ~Renderer() override;

  // Material 0 (none when there is none).
  Material sharedMaterial() const;
  void setSharedMaterial(Material m);
  std::vector<Material> sharedMaterials() const { return materials_; }
  // The same without a copy (valid until the materials change).
  const std::vector<Material>& sharedMaterialsView() const { return materials_; }
  void setSharedMaterials(std::vector<Material> ms);
  // This renderer's own copy of material 0 (made on first use). None when the
  // renderer has no material.
  Material material();
  // Own copies of every material.
  std::vector<Material> materials();
  int materialCount() const { return static_cast<int>(materials_.size()); }

  // World-space bounds of what it draws (frustum and projector tests).
  virtual Bounds worldBounds() const = 0;
  // Drawn in a batch with others of its material rather than on its own (see
  // MeshRenderer::batched). Only a MeshRenderer answers true: the batches read
  // its mesh.
  virtual bool drawsBatched() const { return false; }
  // Drawn by some camera in the last rendered frame.
  bool isVisible() const;

  void onRelease() override;

 protected:
  friend class FrameRenderer;
  std::vector<Material> materials_;
  std::vector<bool> owned_;  // materials_[i] is this renderer's own copy
  uint64_t visibleFrame_ = 0;

 private:
  void releaseOwned();
};

}  // namespace sb::render
