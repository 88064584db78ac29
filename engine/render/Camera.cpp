/*
 * Turns a camera's fields and its object's pose into view and projection matrices, and uses those
 * to convert between world points and target pixels. The aspect, view and projection can each be
 * overridden: a setter stores a value and raises a flag, and the reset only lowers the flag, so
 * the derived value returns at once. Drawing itself is left to FrameRenderer.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/RenderCore.h"

namespace sb::render {

SB_REFLECT(Camera) {
  r.field("fieldOfView", &Camera::fieldOfView);
  r.field("nearClip", &Camera::nearClip);
  r.field("farClip", &Camera::farClip);
  r.field("orthographic", &Camera::orthographic);
  r.field("orthographicSize", &Camera::orthographicSize);
  r.field("clearMode", &Camera::clearMode);
  r.field("backgroundColor", &Camera::backgroundColor);
  r.field("depth", &Camera::depth);
  r.field("cullingMask", &Camera::cullingMask);
  r.field("targetTexture", &Camera::targetTexture);
  r.readOnly("aspect", [](const Camera& c) { return formatFloat(c.aspect()); });
  r.op("renderOnce", &Camera::renderOnce);
}

float Camera::aspect() const {
  if (hasAspect_) return aspect_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(pixelHeight(), 1));
}
// The negated test also refuses NaN; a refused value leaves the earlier aspect in force.
void Camera::setAspect(float a) {
  if (!(a > 0)) return;
  aspect_ = a;
  hasAspect_ = true;
}
void Camera::resetAspect() {
  hasAspect_ = false;
}

// The inverse of the pose: move the camera to the origin, then undo its rotation. The object's
// scale is left out.
Mat4 Camera::viewFromPose() const {
  Transform t = transform();
  return Mat4::rotate(t.rotation().inverse()) * Mat4::translate(-t.position());
}

Mat4 Camera::worldToCameraMatrix() const {
  return hasView_ ? view_ : viewFromPose();
}
void Camera::setWorldToCameraMatrix(const Mat4& m) {
  view_ = m;
  hasView_ = true;
}
void Camera::resetWorldToCameraMatrix() {
  hasView_ = false;
}

Mat4 Camera::projectionMatrix() const {
  if (hasProj_) return proj_;
  float a = aspect();
  if (orthographic) {
    // With size 5 and aspect 2 the view spans -10..10 across and -5..5 up.
    float s = orthographicSize;
    return Mat4::ortho(-s * a, s * a, -s, s, nearClip, farClip);
  }
  return Mat4::perspective(fieldOfView, a, nearClip, farClip);
}
void Camera::setProjectionMatrix(const Mat4& m) {
  proj_ = m;
  hasProj_ = true;
}
void Camera::resetProjectionMatrix() {
  hasProj_ = false;
}

// On an inactive object the request is dropped, not kept for later. Repeated requests before a
// frame collapse into one draw, since only a flag is held.
void Camera::renderOnce() {
  if (!object().activeInHierarchy()) return;
  if (FrameRenderer::rendering())
    FrameRenderer::renderCamera(*this);
  else
    renderQueued_ = true;
}

int Camera::pixelWidth() const {
  return targetTexture.valid() ? targetTexture.width() : screenWidth();
}
int Camera::pixelHeight() const {
  return targetTexture.valid() ? targetTexture.height() : screenHeight();
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
  Mat4 view = worldToCameraMatrix();
  Vec4 clip = projectionMatrix() * (view * Vec4(p, 1));
  // Keeps the divisions below finite for a point level with a perspective camera.
  float w = std::abs(clip.w) < kEpsilon ? kEpsilon : clip.w;
  return {(clip.x / w + 1) * 0.5f * static_cast<float>(pixelWidth()),
          (clip.y / w + 1) * 0.5f * static_cast<float>(pixelHeight()), view.transformPoint(p).z};
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
  Mat4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
  // Pixels to the -1..1 clip range: 200 of 800 gives -0.5.
  float x = pixel.x / static_cast<float>(std::max(pixelWidth(), 1)) * 2 - 1;
  float y = pixel.y / static_cast<float>(std::max(pixelHeight(), 1)) * 2 - 1;
  // The ray starts on the near plane, not at the camera's position.
  Vec3 nearP = inv.transformPoint({x, y, -1});
  Vec3 farP = inv.transformPoint({x, y, 1});
  return {nearP, (farP - nearP).normalized()};
}

Ref<Camera> Camera::main() {
  for (auto& c : findAll<Camera>())
    // Enabled is enough: a camera made this frame is the main one before it is created.
    if (c->enabled() && c->object().compareTag("MainCamera")) return c;
  return {};
}

Ref<Camera> Camera::current() {
  return FrameRenderer::current();
}

std::vector<Ref<Camera>> Camera::all() {
  return findAll<Camera>();
}

void Camera::onDestroy() {
  renderQueued_ = false;
}

}  // namespace sb::render
