// The built-in shapes. Every face is wound clockwise as seen from outside.
#include <cmath>

#include "engine/render/ResourceStore.h"

namespace sb::render {

namespace {

// Collects the vertices and triangles of one shape, all in sub-mesh 0, so a single material covers
// it. Positions, normals and uvs grow together in add(), which keeps their counts equal.
struct Builder {
  MeshData d;
  int add(Vec3 p, Vec3 n, Vec2 uv) {
    d.vertices.push_back(p);
    d.normals.push_back(n);
    d.uvs.push_back(uv);
    return static_cast<int>(d.vertices.size()) - 1;
  }
  void tri(int a, int b, int c) {
    auto& t = d.subMeshes[0];
    t.insert(t.end(), {a, b, c});
  }
  // Corners as seen from the front: bottom left, top left, top right, bottom right.
  void quad(int bl, int tl, int tr, int br) {
    // Splits along the bottom left to top right diagonal; both halves keep the clockwise order.
    tri(bl, tl, tr);
    tri(bl, tr, br);
  }
  // A flat face from corners wound clockwise seen from the front.
  void flat(std::initializer_list<Vec3> corners, std::initializer_list<Vec2> uvs) {
    std::vector<Vec3> c(corners);
    std::vector<Vec2> u(uvs);
    // The first three corners set the normal for the whole face, so they must not lie on one line
    // and the rest must share their plane.
    Vec3 n = cross(c[1] - c[0], c[2] - c[0]).normalized();
    int first = static_cast<int>(d.vertices.size());
    for (size_t i = 0; i < c.size(); ++i) add(c[i], n, u[i]);
    // A fan around the first corner, which needs a convex outline. Four corners give (0, 1, 2) and
    // (0, 2, 3).
    for (int i = 1; i + 1 < static_cast<int>(c.size()); ++i) tri(first, first + i, first + i + 1);
  }
  // Fills in the bounds, which otherwise come from Mesh::setVertices(). The data is moved out, so
  // the builder is spent afterwards.
  MeshData done(const char* name) {
    d.name = name;
    d.bounds = computeBounds(d.vertices);
    return std::move(d);
  }
};

// Each face has its own four vertices, 24 in all, so edges stay sharp.
MeshData box() {
  Builder b;
  const Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (Vec3 n : normals) {
    // The up direction must not be parallel to the normal, or the cross product below would be
    // zero. Top and bottom therefore use Z.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 r = cross(u, -n);  // right as seen by a viewer facing the face
    Vec3 c = n * 0.5f;
    b.flat({c - r * 0.5f - u * 0.5f, c - r * 0.5f + u * 0.5f, c + r * 0.5f + u * 0.5f,
            c + r * 0.5f - u * 0.5f},
           {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  }
  return b.done("Box");
}

MeshData plane() {
  Builder b;
  const int n = 10;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      b.add({-5.0f + static_cast<float>(i), 0, -5.0f + static_cast<float>(j)}, {0, 1, 0},
            {static_cast<float>(i) / n, static_cast<float>(j) / n});
  // Rows hold 11 vertices for 10 quads, so the first quad uses 0, 11, 12 and 1.
  auto at = [&](int i, int j) { return j * (n + 1) + i; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) b.quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  return b.done("Plane");
}

MeshData quad() {
  Builder b;
  b.flat({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  return b.done("Quad");
}

MeshData cylinder() {
  Builder b;
  const int sides = 24;
  const float r = 0.5f;
  // The last column repeats the first position with u = 1; without it the final side would run the
  // texture backwards from 23/24 to 0.
  for (int k = 0; k <= sides; ++k) {
    float a = 2 * kPi * static_cast<float>(k) / sides;
    Vec3 n{std::cos(a), 0, std::sin(a)};
    float u = static_cast<float>(k) / sides;
    b.add({n.x * r, -1, n.z * r}, n, {u, 0});
    b.add({n.x * r, 1, n.z * r}, n, {u, 1});
  }
  // Column k owns vertices 2k (bottom) and 2k + 1 (top), so the first side is 0, 1, 3, 2.
  for (int k = 0; k < sides; ++k) b.quad(2 * k, 2 * k + 1, 2 * k + 3, 2 * k + 2);
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? 1.0f : -1.0f;
    Vec3 n{0, y, 0};
    // Caps need their own vertices because their normals point along Y. The sides take 50, so the
    // top centre is 50 and its ring starts at 51.
    int centre = b.add({0, y, 0}, n, {0.5f, 0.5f});
    int ring = centre + 1;
    for (int k = 0; k <= sides; ++k) {
      float a = 2 * kPi * static_cast<float>(k) / sides;
      b.add({std::cos(a) * r, y, std::sin(a) * r}, n,
            {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int k = 0; k < sides; ++k) {
      // Seen from above the angle runs anticlockwise, so the top reverses it.
      if (cap == 0)
        b.tri(centre, ring + k + 1, ring + k);
      else
        b.tri(centre, ring + k, ring + k + 1);
    }
  }
  return b.done("Cylinder");
}

MeshData sphere() {
  Builder b;
  const int slices = 24, stacks = 16;
  for (int j = 0; j <= stacks; ++j)
    for (int i = 0; i <= slices; ++i) {
      float th = 2 * kPi * static_cast<float>(i) / slices;
      // Latitude runs from the south pole at row 0 to the north pole at row 16.
      float ph = -kPi / 2 + kPi * static_cast<float>(j) / stacks;
      Vec3 n{std::cos(ph) * std::cos(th), std::sin(ph), std::cos(ph) * std::sin(th)};
      b.add(n * 0.5f, n, {static_cast<float>(i) / slices, static_cast<float>(j) / stacks});
    }
  auto at = [&](int i, int j) { return j * (slices + 1) + i; };
  // Each pole row loses one triangle per slice, which leaves 24 * 30 = 720 triangles.
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      // The rows at the poles are single points: skip the triangles that collapse.
      if (j + 1 < stacks) b.tri(at(i, j), at(i, j + 1), at(i + 1, j + 1));
      if (j > 0) b.tri(at(i, j), at(i + 1, j + 1), at(i + 1, j));
    }
  return b.done("Sphere");
}

// Faces share no vertices, so every edge is sharp and each face keeps one normal; the slope's is
// (0, 0.707, -0.707).
MeshData ramp() {
  Builder b;
  const float h = 0.5f;
  // Slope, rising towards +Z.
  b.flat({{-h, 0, -h}, {-h, 1, h}, {h, 1, h}, {h, 0, -h}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // Back wall at z = +0.5.
  b.flat({{h, 0, h}, {h, 1, h}, {-h, 1, h}, {-h, 0, h}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // Bottom.
  b.flat({{h, 0, -h}, {h, 0, h}, {-h, 0, h}, {-h, 0, -h}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // Sides.
  b.flat({{h, 0, -h}, {h, 1, h}, {h, 0, h}}, {{0, 0}, {1, 1}, {1, 0}});
  // The opposite order to the side at +X, so that this one faces -X.
  b.flat({{-h, 0, -h}, {-h, 0, h}, {-h, 1, h}}, {{1, 0}, {0, 0}, {0, 1}});
  return b.done("Ramp");
}

}  // namespace

MeshData buildPrimitive(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box:
      return box();
    case PrimitiveShape::Plane:
      return plane();
    case PrimitiveShape::Quad:
      return quad();
    case PrimitiveShape::Cylinder:
      return cylinder();
    case PrimitiveShape::Sphere:
      return sphere();
    case PrimitiveShape::Ramp:
      return ramp();
  }
  // Reached only by a value outside the enum, which gets a box.
  return box();
}

}  // namespace sb::render
