#include "game/scenery/WaterMirrorReflection.h"

#include <cmath>
#include <string>

namespace seabed {

using sb::Mat4;
using sb::Object;
using sb::Ref;
using sb::Vec3;
using sb::Vec4;
namespace render = sb::render;

bool WaterMirrorReflection::s_InsideRendering = false;

SB_REFLECT(WaterMirrorReflection) {
  r.field("m_DisablePixelLights", &WaterMirrorReflection::m_DisablePixelLights)
      .field("m_TextureSize", &WaterMirrorReflection::m_TextureSize)
      .field("m_ClipPlaneOffset", &WaterMirrorReflection::m_ClipPlaneOffset)
      .field("m_BackSide", &WaterMirrorReflection::m_BackSide)
      .field("m_ReflectLayers", &WaterMirrorReflection::m_ReflectLayers);
  r.readOnly("reflectionCameras", [](const WaterMirrorReflection& w) {
    return std::to_string(w.reflectionCameraCount());
  });
}

namespace mirror {

float sgn(float a) {
  if (a > 0) return 1;
  if (a < 0) return -1;
  return 0;
}

// Expects a unit normal in xyz and the distance term in w. For the plane y = 2, p is (0, 1, 0,
// -2): the y row becomes -y + 4, so a point at height 5 lands at -1.
Mat4 reflectionMatrix(Vec4 p) {
  Mat4 m;
  m.at(0, 0) = 1 - 2 * p.x * p.x;
  m.at(0, 1) = -2 * p.x * p.y;
  m.at(0, 2) = -2 * p.x * p.z;
  m.at(0, 3) = -2 * p.w * p.x;
  m.at(1, 0) = -2 * p.y * p.x;
  m.at(1, 1) = 1 - 2 * p.y * p.y;
  m.at(1, 2) = -2 * p.y * p.z;
  m.at(1, 3) = -2 * p.w * p.y;
  m.at(2, 0) = -2 * p.z * p.x;
  m.at(2, 1) = -2 * p.z * p.y;
  m.at(2, 2) = 1 - 2 * p.z * p.z;
  m.at(2, 3) = -2 * p.w * p.z;
  m.at(3, 0) = 0;
  m.at(3, 1) = 0;
  m.at(3, 2) = 0;
  m.at(3, 3) = 1;
  return m;
}

Mat4 obliqueMatrix(Mat4 proj, Vec4 c) {
  // The view-space corner of the far plane on the clip plane's side, found by taking a clip-space
  // corner back through the projection.
  Vec4 q = proj.inverse() * Vec4(sgn(c.x), sgn(c.y), 1, 1);
  float cq = c.x * q.x + c.y * q.y + c.z * q.z + c.w * q.w;
  if (std::fabs(cq) < 1e-12f) return proj;  // a plane through the eye: keep the near plane
  // Scaled so that the plane's product with q is 2. Less the w row, which gives 1 at q, the new
  // depth there is 1, still the far plane; on the clip plane the product is 0, so depth is -w, the
  // near plane.
  Vec4 s = c * (2.0f / cq);
  for (int col = 0; col < 4; ++col) {
    float sc = col == 0 ? s.x : col == 1 ? s.y : col == 2 ? s.z : s.w;
    proj.at(2, col) = sc - proj.at(3, col);
  }
  return proj;
}

Vec4 cameraSpacePlane(const Mat4& worldToCamera, Vec3 pos, Vec3 normal, float side, float offset) {
  Vec3 offsetPos = pos + normal * offset;
  Vec3 q = worldToCamera.transformPoint(offsetPos);
  // The direction is normalized again because the view matrix may scale it. A side of -1 makes the
  // plane face the other way.
  Vec3 m = (worldToCamera.transformDirection(normal) * side).normalized();
  return {m.x, m.y, m.z, -sb::dot(q, m)};
}

}  // namespace mirror

// Compares addresses of living viewers only; an entry whose viewer is gone locks to null and never
// matches.
Ref<render::Camera> WaterMirrorReflection::reflectionCameraFor(const render::Camera& viewer) const {
  for (auto& [src, refl] : m_ReflectionCameras)
    if (src.lock().get() == &viewer) return refl;
  return {};
}

void WaterMirrorReflection::onWillDraw(render::Camera& cam) {
  auto rend = object().get<render::Renderer>();
  if (!isActiveAndEnabled() || !rend || !rend->enabled() || !rend->sharedMaterial().valid()) return;
  if (s_InsideRendering) return;
  // From under the surface the water's variant never samples the mirror: no
  // material reads the reflection this frame, so it is not drawn.
  bool read = false;
  for (const render::Material& m : rend->sharedMaterialsView())
    read = read || (m.valid() && m.readsProperty("_ReflectionTex"));
  if (!read) return;
  s_InsideRendering = true;

  Ref<render::Camera> reflRef = CreateMirrorObjects(cam);
  render::Camera& refl = *reflRef;

  Vec3 pos = transform().position();
  Vec3 normal = m_BackSide ? -transform().up() : transform().up();
  UpdateCameraModes(cam, refl);

  float d = -sb::dot(normal, pos) - m_ClipPlaneOffset;
  Vec4 plane{normal.x, normal.y, normal.z, d};
  Mat4 reflection = mirror::reflectionMatrix(plane);
  Vec3 oldPos = cam.transform().position();
  Vec3 newPos = reflection.transformPoint(oldPos);
  refl.setWorldToCameraMatrix(cam.worldToCameraMatrix() * reflection);

  Vec4 clip =
      mirror::cameraSpacePlane(refl.worldToCameraMatrix(), pos, normal, 1.0f, m_ClipPlaneOffset);
  refl.setProjectionMatrix(mirror::obliqueMatrix(cam.projectionMatrix(), clip));

  refl.cullingMask = m_ReflectLayers & ~(1u << kWaterLayer);
  refl.targetTexture = m_ReflectionTexture;

  bool inverted = render::invertCulling();
  render::setInvertCulling(!inverted);
  Vec3 euler = cam.transform().eulerAngles();
  Object reflObj = refl.object();
  reflObj.transform().setPosition(newPos);
  reflObj.transform().setEulerAngles({0, euler.y, euler.z});
  refl.renderOnce();
  reflObj.transform().setPosition(oldPos);
  render::setInvertCulling(inverted);

  for (render::Material m : rend->sharedMaterials())
    if (m.valid() && m.hasProperty("_ReflectionTex"))
      m.setTexture("_ReflectionTex", m_ReflectionTexture.texture());

  Mat4 scaleOffset = Mat4::translate({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f});
  Vec3 s = transform().lossyScale();
  auto inv = [](float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; };
  Mat4 local = transform().localToWorld() * Mat4::scale({inv(s.x), inv(s.y), inv(s.z)});
  Mat4 projMatrix = scaleOffset * cam.projectionMatrix() * cam.worldToCameraMatrix() * local;
  for (render::Material m : rend->sharedMaterials())
    if (m.valid()) m.setMatrix("_ProjMatrix", projMatrix);

  s_InsideRendering = false;
}

Ref<render::Camera> WaterMirrorReflection::CreateMirrorObjects(render::Camera& current) {
  // Made again when m_TextureSize changes, with the old texture destroyed first. The materials get
  // the new one later in the same onWillDraw.
  if (!m_ReflectionTexture.valid() || m_OldReflectionTextureSize != m_TextureSize) {
    if (m_ReflectionTexture.valid()) m_ReflectionTexture.destroy();
    m_ReflectionTexture = render::RenderTexture::create(
        {.width = m_TextureSize,
         .height = m_TextureSize,
         .depthBits = 16,
         .name = "__MirrorReflection" + std::to_string(object().instanceId()),
         .powerOfTwo = true});
    m_OldReflectionTextureSize = m_TextureSize;
  }

  // The usual path ends here, so dead entries are swept only when a new viewer turns up.
  if (auto found = reflectionCameraFor(current)) return found;
  // Viewing cameras that are gone take their reflection camera with them.
  std::erase_if(m_ReflectionCameras, [](auto& e) {
    if (e.first.alive()) return false;
    if (e.second.alive()) Object::destroy(e.second.object());
    return true;
  });

  Object go = Object::create("Mirror Refl Camera id" + std::to_string(object().instanceId()) +
                             " for " + std::to_string(current.object().instanceId()));
  auto& refl = go.add<render::Camera>();
  go.add<render::Skybox>();
  refl.setEnabled(false);  // renders only when the water asks
  go.transform().setPositionAndRotation(transform().position(), transform().rotation());
  Ref<render::Camera> ref(refl);
  m_ReflectionCameras.emplace_back(Ref<render::Camera>(current), ref);
  return ref;
}

void WaterMirrorReflection::UpdateCameraModes(render::Camera& src, render::Camera& dest) const {
  dest.clearMode = src.clearMode;
  dest.backgroundColor = src.backgroundColor;
  if (src.clearMode == render::ClearMode::Skybox) {
    auto srcSky = src.object().get<render::Skybox>();
    auto destSky = dest.object().get<render::Skybox>();
    if (destSky) {
      // Without a usable sky on the viewer, the partner's sky is switched off, so one copied
      // earlier does not linger.
      if (!srcSky || !srcSky->material.valid()) {
        destSky->setEnabled(false);
      } else {
        destSky->setEnabled(true);
        destSky->material = srcSky->material;
      }
    }
  }
  dest.farClip = src.farClip;
  dest.nearClip = src.nearClip;
  dest.orthographic = src.orthographic;
  dest.fieldOfView = src.fieldOfView;
  dest.setAspect(src.aspect());
  dest.orthographicSize = src.orthographicSize;
}

// Releases the texture and the hidden cameras. Clearing the list and the stored size lets the next
// onWillDraw build everything anew.
void WaterMirrorReflection::onDisable() {
  if (m_ReflectionTexture.valid()) m_ReflectionTexture.destroy();
  m_ReflectionTexture = {};
  m_OldReflectionTextureSize = 0;
  for (auto& [src, refl] : m_ReflectionCameras)
    if (refl.alive()) {
      refl->setEnabled(false);
      Object::destroy(refl.object());
    }
  m_ReflectionCameras.clear();
}

}  // namespace seabed
