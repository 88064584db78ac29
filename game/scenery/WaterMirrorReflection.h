// The water surface's planar mirror. For each camera about to draw the water it
// renders the scene mirrored about the surface into a small shared texture with a
// hidden camera of its own (one per viewing camera, kept and reused), clipped at the
// surface by an oblique near plane, and hands the texture ("_ReflectionTex") and the
// matrix that maps the water's vertices to that texture ("_ProjMatrix") to the
// water's materials. Layer 4 (the water itself) never shows in the reflection.
// `Underwater` sets m_BackSide while the viewer is below the surface.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace seabed {

// The mirror's matrix helpers (plane = (a, b, c, d) with a unit normal).
namespace mirror {
// 1 for a > 0, -1 for a < 0, 0 otherwise.
float sgn(float a);
// Reflection about the plane: points on it stay, the rest cross it.
sb::Mat4 reflectionMatrix(sb::Vec4 plane);
// The projection with its near plane moved onto the clip plane (view space),
// keeping the far plane's corner.
sb::Mat4 obliqueMatrix(sb::Mat4 projection, sb::Vec4 clipPlane);
// The plane through pos + normal * offset with normal * side, in cam's view space.
sb::Vec4 cameraSpacePlane(const sb::Mat4& worldToCamera, sb::Vec3 pos, sb::Vec3 normal, float side,
                          float offset);
}  // namespace mirror

class WaterMirrorReflection : public sb::Component, public sb::render::DrawHook {
  SB_COMPONENT(WaterMirrorReflection)

 public:
  static constexpr int kWaterLayer = 4;  // never reflected

  bool m_DisablePixelLights = true;  // kept for the scene; the renderer has no pixel lights
  int m_TextureSize = 256;           // pixels, width and height
  float m_ClipPlaneOffset = 0.07f;   // metres the plane is pushed along its normal
  bool m_BackSide = false;           // reflect about the underside (viewer under water)
  uint32_t m_ReflectLayers = 0xFFFFFFFFu;

  void onWillDraw(sb::render::Camera& cam) override;
  void onDisable() override;

  // For tests and the benchmark: the shared texture, and the reflection cameras.
  sb::render::RenderTexture reflectionTexture() const { return m_ReflectionTexture; }
  int reflectionCameraCount() const { return static_cast<int>(m_ReflectionCameras.size()); }
  // The reflection camera made for a viewing camera (none when there is none).
  sb::Ref<sb::render::Camera> reflectionCameraFor(const sb::render::Camera& viewer) const;

 private:
  sb::Ref<sb::render::Camera> CreateMirrorObjects(sb::render::Camera& current);
  void UpdateCameraModes(sb::render::Camera& src, sb::render::Camera& dest) const;

  std::vector<std::pair<sb::Ref<sb::render::Camera>, sb::Ref<sb::render::Camera>>>
      m_ReflectionCameras;  // viewing camera -> its hidden reflection camera
  sb::render::RenderTexture m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
  static bool s_InsideRendering;
};

}  // namespace seabed
