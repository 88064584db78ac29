/*
 * Implements a mesh as a small handle whose data lives in the shared resource store. Methods look
 * the handle up with meshData(), which gives null for a none handle, then read or edit the stored
 * MeshData in place. Edits to vertex data end in changed(), which moves the version that tells the
 * renderer to upload again. Set vertices before triangles, uvs and colours, because those setters
 * check their input against the current vertex count.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/ResourceStore.h"

namespace sb::render {

namespace {
const std::string kNone = "none";
template <class T>
const std::vector<T>& emptyOf() {
  // One lasting empty vector per element type, so getters can return a reference even when the
  // handle is none.
  static const std::vector<T> e;
  return e;
}
// Counts the edit twice: on the mesh itself and in a total for the whole store.
void changed(MeshData& d) {
  ++d.version;
  ++store().meshEdits;
}
}  // namespace

// Taking absolute values of the matrix terms adds up the farthest reach along each axis without
// visiting eight corners. A quarter turn about Y turns extents (1, 2, 3) into (3, 2, 1).
Bounds Bounds::transformed(const Mat4& m) const {
  Vec3 c = m.transformPoint(center);
  Vec3 e;
  for (int r = 0; r < 3; ++r)
    e[r] = std::abs(m.at(r, 0)) * extents.x + std::abs(m.at(r, 1)) * extents.y +
           std::abs(m.at(r, 2)) * extents.z;
  return {c, e};
}

// No vertices give a default box. With x running from -1 to 3 the centre is 1 and the half size 2.
Bounds computeBounds(const std::vector<Vec3>& v) {
  if (v.empty()) return {};
  Vec3 lo = v[0], hi = v[0];
  for (const Vec3& p : v)
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
    }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Sums over all sub-meshes, so shading stays smooth where two of them share a vertex. Indices are
// not checked here: setTriangles() and setVertices() keep them in range.
std::vector<Vec3> computeNormals(const MeshData& m) {
  std::vector<Vec3> n(m.vertices.size());
  for (const auto& tris : m.subMeshes)
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      auto a = static_cast<size_t>(tris[t]), b = static_cast<size_t>(tris[t + 1]),
           c = static_cast<size_t>(tris[t + 2]);
      // Not normalised: bigger triangles weigh more.
      Vec3 f = cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
      n[a] += f;
      n[b] += f;
      n[c] += f;
    }
  for (Vec3& v : n) v = v.normalized();
  return n;
}

Mesh Mesh::create(const std::string& name) {
  MeshData d;
  d.name = name;
  auto [i, g] = store().meshes.add(std::move(d));
  return Mesh(i, g);
}

// Builds a shape on first request and caches its handle by enum value. The valid() test rebuilds
// the shape if someone destroyed the shared mesh.
Mesh Mesh::primitive(PrimitiveShape shape) {
  auto& prims = store().primitives;
  int key = static_cast<int>(shape);
  auto it = prims.find(key);
  if (it != prims.end() && it->second.valid()) return it->second;
  auto [i, g] = store().meshes.add(buildPrimitive(shape));
  Mesh m(i, g);
  prims[key] = m;
  return m;
}

bool Mesh::valid() const {
  return meshData(*this) != nullptr;
}

void Mesh::destroy() {
  // Returning early keeps onRelease from running for a handle that no longer owns its index, for
  // example on a second destroy().
  if (!valid()) return;
  store().meshes.remove(index_, gen_);
  if (store().onRelease) store().onRelease(ResourceKind::Mesh, index_);
}

Mesh Mesh::copy() const {
  MeshData* d = meshData(*this);
  if (!d) return {};
  MeshData c = *d;
  // The copy is a new resource with its own handle, so its change count starts afresh.
  c.version = 1;
  auto [i, g] = store().meshes.add(std::move(c));
  return Mesh(i, g);
}

const std::string& Mesh::name() const {
  MeshData* d = meshData(*this);
  return d ? d->name : kNone;
}
// A rename leaves the version alone, since no vertex data changed.
void Mesh::setName(const std::string& name) {
  if (MeshData* d = meshData(*this)) d->name = name;
}

void Mesh::setVertices(std::vector<Vec3> v) {
  MeshData* d = meshData(*this);
  if (!d) return;
  size_t n = v.size();
  d->vertices = std::move(v);
  d->bounds = computeBounds(d->vertices);
  bool dropped = false;
  // One bad index empties the whole sub-mesh, but its slot stays so later sub-meshes keep their
  // numbers. Going from 5 to 4 vertices keeps {0, 1, 2} and clears {2, 3, 4}.
  for (auto& tris : d->subMeshes)
    if (std::any_of(tris.begin(), tris.end(), [n](int i) { return static_cast<size_t>(i) >= n; })) {
      tris.clear();
      dropped = true;
    }
  if (dropped) logLine("render: mesh '" + d->name + "': triangles dropped, vertices changed");
  // Attributes of matching length survive, including normals computed for the old positions; call
  // recalculateNormals() after moving vertices.
  if (d->uvs.size() != n) d->uvs.clear();
  if (d->normals.size() != n) d->normals.clear();
  if (d->colors.size() != n) d->colors.clear();
  changed(*d);
}
const std::vector<Vec3>& Mesh::vertices() const {
  MeshData* d = meshData(*this);
  return d ? d->vertices : emptyOf<Vec3>();
}

// All checks come before the first write, so rejected input leaves the mesh untouched. An empty
// list passes them and empties the sub-mesh.
void Mesh::setTriangles(std::vector<int> indices, int subMesh) {
  MeshData* d = meshData(*this);
  if (!d) return;
  if (subMesh < 0 || subMesh > 64) {
    logLine("render: mesh '" + d->name + "': sub-mesh " + std::to_string(subMesh) +
            " is out of range");
    return;
  }
  if (indices.size() % 3 != 0) {
    logLine("render: mesh '" + d->name + "': " + std::to_string(indices.size()) +
            " triangle indices is not a multiple of 3");
    return;
  }
  int n = static_cast<int>(d->vertices.size());
  for (int i : indices)
    if (i < 0 || i >= n) {
      logLine("render: mesh '" + d->name + "': triangle index " + std::to_string(i) + " outside " +
              std::to_string(n) + " vertices");
      return;
    }
  // Skipped numbers become empty sub-meshes: setting 2 on a mesh that has only 0 also creates 1.
  if (static_cast<int>(d->subMeshes.size()) <= subMesh)
    d->subMeshes.resize(static_cast<size_t>(subMesh) + 1);
  d->subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
  changed(*d);
}
// The reference points into the stored mesh, so do not hold it across a setter call.
const std::vector<int>& Mesh::triangles(int subMesh) const {
  MeshData* d = meshData(*this);
  if (!d || subMesh < 0 || subMesh >= static_cast<int>(d->subMeshes.size())) return emptyOf<int>();
  return d->subMeshes[static_cast<size_t>(subMesh)];
}
int Mesh::subMeshCount() const {
  MeshData* d = meshData(*this);
  return d ? static_cast<int>(d->subMeshes.size()) : 0;
}

void Mesh::setUVs(std::vector<Vec2> uv) {
  MeshData* d = meshData(*this);
  if (!d) return;
  // An empty list is accepted and removes the uvs.
  if (!uv.empty() && uv.size() != d->vertices.size()) {
    logLine("render: mesh '" + d->name + "': " + std::to_string(uv.size()) + " uvs for " +
            std::to_string(d->vertices.size()) + " vertices");
    return;
  }
  d->uvs = std::move(uv);
  changed(*d);
}
const std::vector<Vec2>& Mesh::uvs() const {
  MeshData* d = meshData(*this);
  return d ? d->uvs : emptyOf<Vec2>();
}

void Mesh::setColors(std::vector<Color> c) {
  MeshData* d = meshData(*this);
  if (!d) return;
  if (!c.empty() && c.size() != d->vertices.size()) {
    logLine("render: mesh '" + d->name + "': " + std::to_string(c.size()) + " colours for " +
            std::to_string(d->vertices.size()) + " vertices");
    return;
  }
  d->colors = std::move(c);
  changed(*d);
}
const std::vector<Color>& Mesh::colors() const {
  MeshData* d = meshData(*this);
  return d ? d->colors : emptyOf<Color>();
}

void Mesh::setNormals(std::vector<Vec3> n) {
  MeshData* d = meshData(*this);
  if (!d) return;
  d->normals = std::move(n);
  changed(*d);
}
const std::vector<Vec3>& Mesh::normals() const {
  MeshData* d = meshData(*this);
  return d ? d->normals : emptyOf<Vec3>();
}

// Works from the triangles as they are now; a later setTriangles() does not refresh the result.
void Mesh::recalculateNormals() {
  MeshData* d = meshData(*this);
  if (!d) return;
  d->normals = computeNormals(*d);
  changed(*d);
}

Bounds Mesh::bounds() const {
  MeshData* d = meshData(*this);
  return d ? d->bounds : Bounds{};
}
int Mesh::vertexCount() const {
  MeshData* d = meshData(*this);
  return d ? static_cast<int>(d->vertices.size()) : 0;
}
void Mesh::clear() {
  MeshData* d = meshData(*this);
  if (!d) return;
  std::string name = d->name;
  // The version must keep rising through the reset, or it could return to a number the renderer
  // has already seen. A mesh at version 7 leaves here at 8.
  uint64_t v = d->version;
  *d = MeshData{};
  d->name = name;
  d->version = v;
  changed(*d);
}
uint64_t Mesh::version() const {
  MeshData* d = meshData(*this);
  return d ? d->version : 0;
}

}  // namespace sb::render
