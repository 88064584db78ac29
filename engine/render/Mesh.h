// Meshes: vertex data kept by the renderer behind a small value handle.
//
// A Mesh is an index plus a generation; the default handle and the handle of a
// destroyed mesh are "none". Setters on a none handle do nothing and getters give
// empty values, so a missing mesh draws nothing instead of failing.
//
// Winding: a triangle's front face is the side from which its vertices run
// clockwise (left-handed, like the rest of the engine). The face normal of
// (a, b, c) is cross(b - a, c - a).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace sb::render {

// An axis-aligned box: centre and half sizes.
struct Bounds {
  Vec3 center;
  Vec3 extents;
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  // The box that holds this box after transforming it by m.
  Bounds transformed(const Mat4& m) const;
};

enum class PrimitiveShape {
  Box,       // 1 x 1 x 1, centred on the origin
  Plane,     // 10 x 10 in the XZ plane facing +Y, 10 x 10 quads
  Quad,      // 1 x 1 in the XY plane facing -Z (towards a camera looking down +Z)
  Cylinder,  // radius 0.5, height 2 along Y, centred; 24 sides, capped
  Sphere,    // radius 0.5, 24 slices x 16 stacks
  Ramp,      // wedge on a 1 x 1 base centred in XZ: height 0 at z = -0.5 rising to 1 at z = +0.5
};

class Mesh {
 public:
  Mesh() = default;

  // A new empty mesh; destroy it when done (scene objects that own one do).
  static Mesh create(const std::string& name = "Mesh");
  // The shared built-in shape (the same handle every call). Do not edit it:
  // copy() it first.
  static Mesh primitive(PrimitiveShape shape);

  bool valid() const;
  explicit operator bool() const { return valid(); }
  bool operator==(const Mesh&) const = default;
  // Frees the mesh; every copy of this handle becomes none. None: nothing.
  void destroy();
  // A new mesh with the same data.
  Mesh copy() const;

  const std::string& name() const;
  void setName(const std::string& name);

  // Vertex positions in the mesh's local space. Setting vertices drops triangles
  // that no longer fit (one log line) and any uvs, normals or colours of another
  // length.
  void setVertices(std::vector<Vec3> v);
  const std::vector<Vec3>& vertices() const;
  // Triangles as vertex index triples for sub-mesh `subMesh` (materials[i] of a
  // renderer draws sub-mesh i). A count that is not a multiple of 3 or an index
  // outside the vertices writes one log line and keeps the old triangles.
  void setTriangles(std::vector<int> indices, int subMesh = 0);
  const std::vector<int>& triangles(int subMesh = 0) const;
  int subMeshCount() const;
  // Texture coordinates, one per vertex (other lengths: one log line, ignored).
  void setUVs(std::vector<Vec2> uv);
  const std::vector<Vec2>& uvs() const;
  // Per-vertex colours (white when not set).
  void setColors(std::vector<Color> c);
  const std::vector<Color>& colors() const;
  // Explicit normals. When none are set (or their count does not match the
  // vertices) the renderer computes them from the triangles before drawing.
  void setNormals(std::vector<Vec3> n);
  const std::vector<Vec3>& normals() const;
  // Smooth vertex normals from the triangles: the area-weighted sum of the face
  // normals of the triangles that use each vertex.
  void recalculateNormals();
  // Local-space bounds of the vertices (kept up to date by the setters).
  Bounds bounds() const;
  int vertexCount() const;
  // Removes all vertex data.
  void clear();
  // Counts every change; the renderer re-uploads when it moves.
  uint64_t version() const;

  uint32_t index() const { return index_; }
  uint32_t generation() const { return gen_; }

 private:
  friend class ResourceAccess;
  Mesh(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace sb::render
