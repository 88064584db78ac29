#include "engine/vehiclepkg/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Layout.h"
#include "engine/vehiclepkg/PadLook.h"

namespace sb::vehiclepkg {
namespace {

// A square dot of side size centred on p.
void dot(Vec2 p, float size, Color c) {
  render::drawRect({p.x - size / 2, p.y - size / 2, size, size}, c);
}

// The point at radius r in the direction deg (clockwise from up) from centre.
Vec2 around(Vec2 centre, float r, float deg) {
  float a = deg * kDeg2Rad;
  return {centre.x + r * std::sin(a), centre.y + r * std::cos(a)};
}

// Dots from radius r0 to r1 along the direction deg, spaced by step.
void spoke(Vec2 centre, float r0, float r1, float deg, float size, Color c) {
  float step = std::max(size * 0.6f, 1.0f);
  int n = static_cast<int>(std::clamp((r1 - r0) / step, 0.0f, 720.0f));
  for (int i = 0; i <= n; ++i) dot(around(centre, r0 + step * static_cast<float>(i), deg), size, c);
}

}  // namespace

SB_REFLECT(SteeringWheel) {
  r.field("angle", &SteeringWheel::angle);
  r.field("held", &SteeringWheel::held);
  r.field("thickness", &SteeringWheel::thickness);
  r.field("color", &SteeringWheel::color);
  r.field("markColor", &SteeringWheel::markColor);
}

void SteeringWheel::draw(const ui::WidgetDraw& d) const {
  Vec2 c = ui::center(d.rect);
  float size = std::max(thickness * d.scale, 1.0f);
  float rim = std::min(d.rect.w, d.rect.h) / 2 - size / 2;
  // Nothing to draw for a wheel too small, or sizes that are not numbers (a
  // thickness set to nan, say).
  if (!std::isfinite(size) || !std::isfinite(rim) || !(rim > size)) return;
  Color body = ui::withAlpha(held ? heldColor : color, d.alpha);
  // The rim: a ring picture (round whatever it is turned by) filling the rect.
  float side = std::min(d.rect.w, d.rect.h);
  render::drawTexture({c.x - side / 2, c.y - side / 2, side, side}, detail::wheelRing(), body);
  rim = side / 2 * (112.0f / 128.0f);  // the picture's rim radius
  // Hub and spokes left, right and down, turned with the wheel: solid dots over
  // a dark edge, so that overlapping dots do not show.
  Color edge = ui::withAlpha(Color::rgb8(10, 24, 40), d.alpha);
  Color solid = ui::withAlpha(Color{body.r, body.g, body.b, 1}, d.alpha);
  for (float s : {-90.0f, 90.0f, 180.0f}) spoke(c, size * 1.5f, rim, angle + s, size + 3, edge);
  dot(c, size * 3 + 3, edge);
  for (float s : {-90.0f, 90.0f, 180.0f}) spoke(c, size * 1.5f, rim, angle + s, size, solid);
  dot(c, size * 3, solid);
  // The mark at the top of the rim shows how far it is turned.
  dot(around(c, rim, angle), size * 2, ui::withAlpha(markColor, d.alpha));
}

}  // namespace sb::vehiclepkg
