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
  // Small opaque meshes drawn in great numbers (skid marks, debris): once a frame
  // the renderer gathers every batched renderer of one material and layer into a
  // single mesh in world space, which each camera then draws in one call when its
  // bounds are in view. The batch is lit as a whole and gets no draw hooks or
  // projectors: keep it for plain, small pieces.
  bool batched = false;

  Bounds worldBounds() const override;
  bool drawsBatched() const final { return batched; }
  void onRelease() override;
};

}  // namespace sb::render
