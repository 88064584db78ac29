// Meshes made of transformed primitive pieces: the car bodies, cabins, wheels and
// steering wheels are built this way, one sub-mesh per material.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Render.h"

namespace seabed {

class MeshKit {
 public:
  // Adds a primitive (see sb::render::PrimitiveShape) scaled by size, turned by
  // rotation and moved to position, into sub-mesh subMesh. Sizes must be positive.
  MeshKit& add(sb::render::PrimitiveShape shape, sb::Vec3 position, sb::Vec3 size,
               sb::Quat rotation = sb::Quat::identity(), int subMesh = 0);
  // A new mesh holding every piece added; the caller owns it.
  sb::render::Mesh build(const std::string& name) const;
  bool empty() const { return vertices_.empty(); }

 private:
  std::vector<sb::Vec3> vertices_;
  std::vector<sb::Vec3> normals_;
  std::vector<sb::Vec2> uvs_;
  std::vector<std::vector<int>> subMeshes_;
};

}  // namespace seabed
