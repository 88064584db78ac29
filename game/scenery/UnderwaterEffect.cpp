#include "game/scenery/UnderwaterEffect.h"

namespace seabed {

namespace render = sb::render;

SB_REFLECT(UnderwaterEffect) {
  r.field("m_UnderwaterColorFade", &UnderwaterEffect::m_UnderwaterColorFade)
      .field("m_UnderwaterShader", &UnderwaterEffect::m_UnderwaterShader)
      .field("m_BlendColor", &UnderwaterEffect::m_BlendColor);
}

// Does nothing once a material exists or while no shader is set, so it can be called on every
// image; a shader assigned late is picked up then.
void UnderwaterEffect::makeMaterial() {
  if (m_UnderwaterMaterial.valid() || !m_UnderwaterShader.valid()) return;
  m_UnderwaterMaterial = render::Material::create(m_UnderwaterShader, "Underwater effect");
}

void UnderwaterEffect::onStart() {
  makeMaterial();
}

void UnderwaterEffect::onRelease() {
  if (m_UnderwaterMaterial.valid()) m_UnderwaterMaterial.destroy();
}

void UnderwaterEffect::onAfterImage(render::RenderTexture src, render::RenderTexture dst) {
  // A camera switched on before its first frame step has not started yet.
  makeMaterial();
  if (!m_UnderwaterMaterial.valid() || !src.valid()) {
    render::blit(src, dst);  // no shader: the image goes through unchanged
    return;
  }
  // The first pass needs a target apart from src and dst, because the second reads its result. It
  // goes back to the pool after that last read.
  render::RenderTexture tmp = render::RenderTexture::getTemporary(src.width(), src.height(), 0);
  m_UnderwaterMaterial.setColor("_DepthColor", m_BlendColor);
  m_UnderwaterMaterial.setFloat("_UnderwaterColorFade", m_UnderwaterColorFade);
  m_UnderwaterMaterial.setVector("offsets", {1, 0, 0, 0});
  render::blit(src, tmp, m_UnderwaterMaterial, 0);
  m_UnderwaterMaterial.setVector("offsets", {0, 1, 0, 0});
  render::blit(tmp, dst, m_UnderwaterMaterial, 0);
  render::RenderTexture::releaseTemporary(tmp);
}

}  // namespace seabed
