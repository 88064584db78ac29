#include "game/scenery/RingFade.h"

#include <algorithm>

#include "engine/render/Render.h"

namespace seabed {

SB_REFLECT(RingFade) {
  r.field("radius", &RingFade::radius)
      .field("nearDistance", &RingFade::nearDistance)
      .field("farDistance", &RingFade::farDistance)
      .field("alpha", &RingFade::alpha);
}

float RingFade::fadeAt(float distance, float nearDistance, float farDistance) {
  if (farDistance <= nearDistance) return distance > nearDistance ? 1.0f : 0.0f;
  const float t = std::clamp((distance - nearDistance) / (farDistance - nearDistance), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void RingFade::onFrame() {
  auto cam = sb::render::Camera::main();
  if (!cam) return;
  const sb::Vec3 centre = transform().position() + transform().up() * radius;
  alpha = fadeAt((cam->transform().position() - centre).length(), nearDistance, farDistance);
  apply(alpha);
}

// The segments' own copies of their material carry the fade: the shared ring
// material stays whole for every other ring. Opaque again at full strength, so a
// ring far off sorts and draws as before.
void RingFade::apply(float a) {
  if (a == drawn_ || (drawn_ < 0 && a >= 1)) return;
  for (sb::Object seg : object().children()) {
    auto r = seg.get<sb::render::MeshRenderer>();
    if (!r) continue;
    r->setEnabled(a > 0.01f);
    sb::render::Material m = r->material();
    sb::Color c = m.mainColor();
    c.a = a;
    m.setMainColor(c);
    m.setAlphaBlended(a < 1);
  }
  drawn_ = a;
}

}  // namespace seabed
