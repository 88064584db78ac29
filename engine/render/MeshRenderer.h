// Draws a mesh at its object's pose with one material per sub-mesh.
#pragma once

#include "engine/render/Renderer.h"

namespace sb::render {

class MeshRenderer : public Renderer {
  SB_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(Mesh m, Material mat) : mesh(m) { setSharedMaterial(mat); }
  // An owned mesh is copied with the component.
  MeshRenderer(const MeshRenderer& o);

  // The mesh drawn (not owned: whoever made it frees it; ownMesh below).
  Mesh mesh;
  // When set, the mesh is freed with this component (dynamic meshes made for it).
  bool ownMesh = false;
  // Small opaque meshes drawn in great numbers (skid marks, debris): the renderer
  // gathers every batched renderer of a material into one draw a camera, its
  // vertices moved to world space on the CPU. Lighting then takes the batch's
  // whole bounds; keep it for plain, small pieces.
  bool batched = false;

  Bounds worldBounds() const override;
  void onDestroy() override;
};

}  // namespace sb::render
