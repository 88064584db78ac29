/*
 * Builds one world-to-clip matrix from the object's pose and the lens fields, and derives both the
 * texture lookup matrix and the frustum test from it. Nothing is cached, so a changed field or a
 * moved object counts from the next call.
 */
#include "engine/render/Projector.h"

namespace sb::render {

SB_REFLECT(Projector) {
  r.field("material", &Projector::material);
  r.field("fieldOfView", &Projector::fieldOfView);
  r.field("aspectRatio", &Projector::aspectRatio);
  r.field("nearClipPlane", &Projector::nearClipPlane);
  r.field("farClipPlane", &Projector::farClipPlane);
  r.field("orthographic", &Projector::orthographic);
  r.field("orthographicSize", &Projector::orthographicSize);
  r.field("ignoreLayers", &Projector::ignoreLayers);
}

Mat4 Projector::viewProjection() const {
  Transform t = transform();
  // The inverse of the object's pose, without its scale: move the projector to the origin first,
  // then undo its rotation.
  Mat4 view = Mat4::rotate(t.rotation().inverse()) * Mat4::translate(-t.position());
  Mat4 proj;
  if (orthographic) {
    float s = orthographicSize, a = aspectRatio;
    proj = Mat4::ortho(-s * a, s * a, -s, s, nearClipPlane, farClipPlane);
  } else {
    proj = Mat4::perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
  }
  return proj * view;
}

Mat4 Projector::textureMatrix() const {
  // Clip space -1..1 to texture space 0..1.
  Mat4 bias = Mat4::translate({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f});
  return bias * viewProjection();
}

bool Projector::touches(const Bounds& b) const {
  Mat4 m = viewProjection();
  auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Inside means -w <= x, y, z <= w in clip space; each side of that is a world-space plane whose
  // normal points inwards.
  const Vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (const Vec4& p : planes) {
    Vec3 n = p.xyz();
    // The box's reach along n. Both sides of the test scale with n's length, so the planes need no
    // normalising.
    float r =
        std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
    if (dot(n, b.center) + p.w < -r) return false;
  }
  return true;
}

}  // namespace sb::render
