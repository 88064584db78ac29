/*
 * Gathers transformed primitives into shared vertex arrays plus one triangle list per sub-mesh,
 * which build copies into a new mesh; add returns the kit so calls can be chained.
 */
#include "game/vehicle/MeshKit.h"

namespace seabed {

using sb::Vec3;

MeshKit& MeshKit::add(sb::render::PrimitiveShape shape, Vec3 position, Vec3 size, sb::Quat rotation,
                      int subMesh) {
  sb::render::Mesh m = sb::render::Mesh::primitive(shape);
  const auto& v = m.vertices();
  const auto& n = m.normals();
  const auto& uv = m.uvs();
  const auto& tris = m.triangles();
  // Triangles number the primitive's own vertices from 0, so they are shifted by the count already
  // stored: after 24 vertices, index 3 becomes 27.
  int first = static_cast<int>(vertices_.size());
  for (size_t k = 0; k < v.size(); ++k) {
    vertices_.push_back(position + rotation * sb::scale(v[k], size));
    // Normals go through the inverse scale so slanted faces stay lit right.
    Vec3 nk = k < n.size() ? n[k] : Vec3::up();
    normals_.push_back((rotation * Vec3{nk.x / size.x, nk.y / size.y, nk.z / size.z}).normalized());
    uvs_.push_back(k < uv.size() ? uv[k] : sb::Vec2{});
  }
  // Starting with sub-mesh 3 makes lists 0 to 2 as well, left empty until used.
  if (subMesh >= static_cast<int>(subMeshes_.size()))
    subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  auto& out = subMeshes_[static_cast<size_t>(subMesh)];
  for (int t : tris) out.push_back(first + t);
  return *this;
}

sb::render::Mesh MeshKit::build(const std::string& name) const {
  sb::render::Mesh m = sb::render::Mesh::create(name);
  m.setVertices(vertices_);
  m.setNormals(normals_);
  m.setUVs(uvs_);
  for (size_t s = 0; s < subMeshes_.size(); ++s) m.setTriangles(subMeshes_[s], static_cast<int>(s));
  return m;
}

}  // namespace seabed
