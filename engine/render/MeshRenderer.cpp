#include "engine/render/MeshRenderer.h"

namespace sb::render {

namespace {
std::string materialNames(const MeshRenderer& m) {
  std::string s = "[";
  auto ms = m.sharedMaterials();
  for (size_t i = 0; i < ms.size(); ++i) s += (i ? ", " : "") + resourceText(ms[i]);
  return s + "]";
}
}  // namespace

SB_REFLECT(MeshRenderer) {
  r.field("mesh", &MeshRenderer::mesh);
  r.field("ownMesh", &MeshRenderer::ownMesh);
  r.field("batched", &MeshRenderer::batched);
  r.readOnly("materials", materialNames);
}

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Renderer(o),
      mesh(o.ownMesh ? o.mesh.copy() : o.mesh),
      ownMesh(o.ownMesh),
      batched(o.batched) {}

Bounds MeshRenderer::worldBounds() const {
  Mat4 m = transform().localToWorld();
  // Without a mesh the bounds shrink to a point at the object's position.
  if (!mesh.valid()) return {m.translation(), {}};
  return mesh.bounds().transformed(m);
}

void MeshRenderer::onRelease() {
  Renderer::onRelease();
  if (ownMesh) mesh.destroy();
}

}  // namespace sb::render
