/*
 * Compares each drawing camera's height with the surface and keeps two kinds of state. The
 * camera's effect and the water shader's level are set on every draw, because cameras on different
 * sides can share one surface. Fog, reflection side, scenery and bubble tint are shared by the
 * scene, so dive and surface write them only when wasUnderwater flips.
 */
#include "game/scenery/Underwater.h"

#include "game/scenery/UnderwaterEffect.h"
#include "game/scenery/WaterMirrorReflection.h"

namespace seabed {

using sb::Object;
namespace render = sb::render;

SB_REFLECT(Underwater) {
  r.field("m_UnderwaterCheckOffset", &Underwater::m_UnderwaterCheckOffset)
      .field("envFogColor", &Underwater::envFogColor)
      .field("underwaterFogColor", &Underwater::underwaterFogColor)
      .field("underwaterStuff", &Underwater::underwaterStuff)
      .field("waterBubblesMat", &Underwater::waterBubblesMat)
      .field("skyFogDensity", &Underwater::skyFogDensity)
      .field("waterFogDensity", &Underwater::waterFogDensity)
      .field("mUnderWaterBubblesColor", &Underwater::mUnderWaterBubblesColor)
      .field("mUpWaterBubblesColor", &Underwater::mUpWaterBubblesColor);
  r.readOnly("wasUnderwater",
             [](const Underwater& u) { return std::string(u.isUnder() ? "true" : "false"); });
}

void setActiveRecursively(Object root, bool active) {
  root.setActive(active);
  for (Object child : root.children()) setActiveRecursively(child, active);
}

// With the surface at 10 and the default offset, a camera at 9.9995 still counts as above, since
// 10.0005 is not below 10.
bool Underwater::IsUnderwater(const render::Camera& cam) const {
  return cam.transform().position().y + m_UnderwaterCheckOffset < transform().position().y;
}

namespace {
sb::Vec4 asVector(sb::Color c) {
  return {c.r, c.g, c.b, c.a};
}
render::Shader waterShader(const Object& surface) {
  auto rend = surface.get<render::Renderer>();
  return rend->sharedMaterial().shader();
}
}  // namespace

void Underwater::onWillDraw(render::Camera& cam) {
  Object camObj = cam.object();
  if (IsUnderwater(cam)) {
    // Only the main camera is given an effect; other cameras merely have one toggled if they
    // already carry it.
    if (render::Camera::main().lock().get() == &cam && !camObj.get<UnderwaterEffect>()) {
      auto& fx = camObj.add<UnderwaterEffect>();
      fx.m_UnderwaterShader = render::Shader::find(UnderwaterEffect::kDefaultShader);
    }
    if (auto fx = camObj.get<UnderwaterEffect>()) fx->setEnabled(true);
    // The limit sits on the shader of the shared material, so it is set again for each camera
    // rather than on a change of side.
    waterShader(object()).setMaximumLOD(kLodUnder);
    if (!wasUnderwater) dive();
  } else {
    if (auto fx = camObj.get<UnderwaterEffect>(); fx && fx->enabled()) fx->setEnabled(false);
    waterShader(object()).setMaximumLOD(kLodAbove);
    if (wasUnderwater) surface();
  }
}

// Setting the flag here keeps the next draw from below from repeating the switch. The water object
// must also carry a WaterMirrorReflection, which is used without a check.
void Underwater::dive() {
  wasUnderwater = true;
  render::settings().fogDensity = waterFogDensity;
  render::settings().fogColor = underwaterFogColor;
  object().get<WaterMirrorReflection>()->m_BackSide = true;
  setActiveRecursively(underwaterStuff, true);
  waterBubblesMat.setVector("_TintColor", asVector(mUnderWaterBubblesColor));
}

void Underwater::surface() {
  render::settings().fogDensity = skyFogDensity;
  render::settings().fogColor = envFogColor;
  wasUnderwater = false;
  object().get<WaterMirrorReflection>()->m_BackSide = false;
  setActiveRecursively(underwaterStuff, false);
  waterBubblesMat.setVector("_TintColor", asVector(mUpWaterBubblesColor));
}

}  // namespace seabed
