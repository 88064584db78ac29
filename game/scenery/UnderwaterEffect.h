// The camera's underwater look: after the camera has drawn, its image is tinted
// towards the deep-water colour and softened by the underwater shader's pass 0, run
// twice (along x, then along y) through a pooled temporary image. `Underwater`
// switches it on while its camera is below the surface.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace seabed {

class UnderwaterEffect : public sb::Component, public sb::render::ImageEffect {
  SB_COMPONENT(UnderwaterEffect)

 public:
  // The shader asset every effect uses unless the scene gives another.
  static constexpr const char* kDefaultShader = "Underwater";

  float m_UnderwaterColorFade = 0.125f;  // "_UnderwaterColorFade"
  sb::render::Shader m_UnderwaterShader;
  sb::Color m_BlendColor{0.086f, 0.216f, 0.714f, 1.0f};  // "_DepthColor"

  void onStart() override;
  void onRelease() override;
  void onAfterImage(sb::render::RenderTexture src, sb::render::RenderTexture dst) override;

  sb::render::Material material() const { return m_UnderwaterMaterial; }

 private:
  void makeMaterial();
  sb::render::Material m_UnderwaterMaterial;
};

}  // namespace seabed
