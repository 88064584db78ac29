/*
 * Adds rate times frame time to a running offset every frame and writes the sum to the material;
 * the offset keeps growing while there is no renderer.
 */
#include "game/scenery/ScrollUVWater.h"

#include "engine/render/Render.h"

namespace seabed {

SB_REFLECT(ScrollUVWater) {
  r.readOnly("UVOffsX", [](const ScrollUVWater& s) { return sb::formatFloat(s.offset().x); });
  r.readOnly("UVOffsY", [](const ScrollUVWater& s) { return sb::formatFloat(s.offset().y); });
}

void ScrollUVWater::onFrame() {
  float dt = sb::time::deltaTime();
  UVOffs = UVOffs + AnimatRate * dt;
  auto rend = object().get<sb::render::Renderer>();
  if (!rend) return;
  rend->material().setTextureOffset("_MainTex", UVOffs);
}

}  // namespace seabed
