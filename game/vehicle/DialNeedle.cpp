/*
 * Draws the needle from small unrotated squares, so turning the object moves the bar without any
 * rotated drawing.
 */
#include "game/vehicle/DialNeedle.h"

#include <algorithm>
#include <cmath>

namespace seabed {

SB_REFLECT(DialNeedle) {
  r.field("color", &DialNeedle::color)
      .field("length", &DialNeedle::length)
      .field("thickness", &DialNeedle::thickness);
}

void DialNeedle::draw(const sb::ui::WidgetDraw& d) const {
  const float angle = transform().eulerAngles().z * sb::kDeg2Rad;
  const sb::Vec2 c = sb::ui::center(d.rect);
  const float reach = std::min(d.rect.w, d.rect.h) * length;
  // At least 1, so the step count below never divides by zero. For a 200 by 200 rectangle at scale
  // 1, reach is 84 and t is 4, giving 42 steps of 2.
  const float t = std::max(1.0f, thickness * d.scale);
  // Squares along the line, overlapping into a bar.
  const int steps = std::max(2, static_cast<int>(reach / (t * 0.5f)));
  const sb::Color col = sb::ui::withAlpha(color, d.alpha);
  for (int i = 0; i <= steps; ++i) {
    const float r = reach * static_cast<float>(i) / static_cast<float>(steps);
    const float x = c.x + std::cos(angle) * r, y = c.y + std::sin(angle) * r;
    sb::render::drawRect({x - t / 2, y - t / 2, t, t}, col);
  }
  // The hub goes last, covering the needle's root.
  sb::render::drawRect({c.x - t * 1.5f, c.y - t * 1.5f, t * 3, t * 3}, col);
}

}  // namespace seabed
