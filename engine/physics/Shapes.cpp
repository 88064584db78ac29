// Bullet shapes from the colliders' fields, with their object's scale baked in.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace sb::physics::detail {
namespace {

// Collider fields and an object's scale become a Bullet shape with its offset and volume, and a
// hash tells when those fields have changed. buildShape picks the branch by the collider's type,
// builds boxes, spheres and capsules itself and hands meshes to buildMesh; when it returns false,
// the result holds no shape. shapeKindOf finds the type once by casting, so that signatureOf can
// hash the matching fields without further casts.
constexpr float kMinExtent = 1e-3f;  // metres; a flat box still collides

Vec3 absScale(Vec3 s) {
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// This is the volume of the box around the shape, margin included, so it overstates anything that
// does not fill its box. The floor keeps a flat mesh above zero.
float aabbVolume(const btCollisionShape& s) {
  btVector3 mn, mx;
  s.getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 d = mx - mn;
  return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

void centred(Vec3 center, Vec3 scale, BuiltShape& out) {
  out.offset.setIdentity();
  // The parameter named scale hides the function of that name, hence the sb:: in front.
  out.offset.setOrigin(bt(sb::scale(center, scale)));
}

bool buildMesh(const MeshCollider& m, Vec3 scale, bool onBody, BuiltShape& out) {
  const std::string who = "MeshCollider on \"" + m.object().name() + "\"";
  if (m.vertices.empty()) {
    logLine(who + " has no vertices; it does not collide");
    return false;
  }
  if (m.convex || onBody) {
    if (!m.convex) logLine(who + " is not convex; on a rigid body it collides as its hull");
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update for each point; recalcLocalAabb below then does it
    // once for all of them.
    for (Vec3 v : m.vertices) hull->addPoint(bt(sb::scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    // Bullet grows a hull by its margin all round; keep that to a few millimetres
    // so a hull rests on its own faces.
    hull->setMargin(0.005f);
    // Measured after setMargin, because the bounds include the margin.
    out.volume = aabbVolume(*hull);
    out.shape = std::move(hull);
    return true;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  const int nv = static_cast<int>(m.vertices.size());
  int skipped = 0;
  // Testing i + 2 drops an incomplete last triple and copes with an empty list: seven indices give
  // the triangles at 0 and 3, and index 6 is left over.
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    int a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    // An index outside the vertex list would read past its storage, so the triangle is dropped and
    // counted for a single log line.
    if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) {
      ++skipped;
      continue;
    }
    mesh->addTriangle(bt(sb::scale(m.vertices[a], scale)), bt(sb::scale(m.vertices[b], scale)),
                      bt(sb::scale(m.vertices[c], scale)));
  }
  if (skipped) logLine(who + ": " + std::to_string(skipped) + " triangles name missing vertices");
  if (m.triangles.size() % 3) logLine(who + ": the triangle list is not a multiple of three");
  // Also reached when every triangle was skipped above.
  if (mesh->getNumTriangles() == 0) {
    logLine(who + " has no triangles; it does not collide");
    return false;
  }
  // The shape keeps a pointer to the triangle mesh without owning it, so out.mesh must live as
  // long as out.shape. Moving the unique_ptr afterwards leaves the mesh at the same address.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  out.mesh = std::move(mesh);
  out.volume = aabbVolume(*out.shape);
  return true;
}

}  // namespace

bool buildShape(const Collider& c, Vec3 rawScale, bool onBody, BuiltShape& out) {
  const Vec3 s = absScale(rawScale);
  // Cleared first, so a failed build never leaves an earlier shape behind.
  out = BuiltShape{};
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // Sizes count by magnitude and each half extent has a floor: size (2, 0, -4) at scale 1 gives
    // halves (1, 0.001, 2).
    Vec3 half = absScale(sb::scale(box->size, s)) * 0.5f;
    half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
            std::max(half.z, kMinExtent)};
    auto shape = std::make_unique<btBoxShape>(bt(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    out.shape = std::move(shape);
    out.volume = 8 * half.x * half.y * half.z;
    centred(box->center, s, out);
    return true;
  }
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // A sphere cannot stretch, so the largest axis scale is used: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    float r = std::max(std::fabs(sphere->radius) * std::max({s.x, s.y, s.z}), kMinExtent);
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * kPi * r * r * r;
    centred(sphere->center, s, out);
    return true;
  }
  if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    // The clamp keeps s[axis] in range; 0, 1 and 2 stand for x, y and z.
    const int axis = std::clamp(cap->direction, 0, 2);
    float across = 0;
    for (int i = 0; i < 3; ++i)
      if (i != axis) across = std::max(across, s[i]);
    float r = std::max(std::fabs(cap->radius) * across, kMinExtent);
    // The collider's height includes the round ends, while Bullet wants only the straight part:
    // height 2 with radius 0.5 gives 1. A height below two radii gives 0, which is a sphere.
    float h = std::max(std::fabs(cap->height) * s[axis] - 2 * r, 0.0f);
    if (axis == 0)
      out.shape = std::make_unique<btCapsuleShapeX>(r, h);
    else if (axis == 1)
      out.shape = std::make_unique<btCapsuleShape>(r, h);
    else
      out.shape = std::make_unique<btCapsuleShapeZ>(r, h);
    out.volume = kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
    centred(cap->center, s, out);
    return true;
  }
  if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) return buildMesh(*mesh, s, onBody, out);
  return false;  // wheel colliders cast rays instead of having a shape
}

// The result must be used with the same collider in signatureOf, which casts on the strength of it
// without checking.
ShapeKind shapeKindOf(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
  if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
  if (dynamic_cast<const MeshCollider*>(&c)) return ShapeKind::Mesh;
  return ShapeKind::Other;
}

// The object's scale and whether the collider sits on a body are not part of the hash, so a change
// in either has to be noticed separately.
uint64_t signatureOf(const Collider& c, ShapeKind kind) {
  // Runs for every collider every step: whole words, no casts, and a mix that
  // changes whenever any one word does.
  uint64_t h = 1469598103934665603ull;
  // Rotating before the XOR makes the order count, so swapping two different sizes normally
  // changes the result too.
  auto word = [&](uint64_t v) { h = ((h << 7) | (h >> 57)) ^ v; };
  auto f = [&](float v) {
    // The float's bits are hashed, not its value, so 0.0 and -0.0 differ; memcpy reads them
    // without breaking the aliasing rules.
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    word(u);
  };
  auto v3 = [&](Vec3 v) {
    f(v.x);
    f(v.y);
    f(v.z);
  };
  f(c.friction);
  f(c.bounciness);
  switch (kind) {
    case ShapeKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      v3(box.center);
      v3(box.size);
      break;
    }
    case ShapeKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      v3(sphere.center);
      f(sphere.radius);
      break;
    }
    case ShapeKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      v3(cap.center);
      f(cap.radius);
      f(cap.height);
      word(static_cast<uint32_t>(cap.direction));
      break;
    }
    case ShapeKind::Mesh: {
      // Sizes and storage, not every vertex: a mesh is set once, then replaced whole.
      const auto& mesh = static_cast<const MeshCollider&>(c);
      word(mesh.vertices.size());
      word(mesh.triangles.size());
      // Replacing a list with another of equal length still shows through its new address.
      word(reinterpret_cast<uintptr_t>(mesh.vertices.data()));
      word(reinterpret_cast<uintptr_t>(mesh.triangles.data()));
      word(mesh.convex);
      break;
    }
    case ShapeKind::Other:
      break;
  }
  return h;
}

}  // namespace sb::physics::detail
