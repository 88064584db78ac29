/*
 * Paints a gauge face in layers: the disc first, then each mark's tick and number over it, all
 * sized from the widget's rectangle and faded by its alpha.
 */
#include "game/vehicle/DialFace.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace seabed {

SB_REFLECT(DialFace) {
  r.field("startAngle", &DialFace::startAngle)
      .field("sweep", &DialFace::sweep)
      .field("marks", &DialFace::marks)
      .field("redFrom", &DialFace::redFrom);
}

void DialFace::draw(const sb::ui::WidgetDraw& d) const {
  const sb::Vec2 c = sb::ui::center(d.rect);
  const float radius = std::min(d.rect.w, d.rect.h) / 2;
  // A round face out of stacked bands.
  const sb::Color f = sb::ui::withAlpha(face, d.alpha);
  // Each band is radius / 12 high and as wide as the circle at its middle; the first, centred at
  // -23/24 of the radius, reaches about 0.29 radius to either side.
  for (int i = 0; i < 24; ++i) {
    const float y = -radius + radius * 2 * (static_cast<float>(i) + 0.5f) / 24;
    const float half = std::sqrt(std::max(0.0f, radius * radius - y * y));
    sb::render::drawRect({c.x - half, c.y + y - radius / 24, half * 2, radius / 12}, f);
  }
  // The floor of 2 also keeps the step of the tick loop above zero, without which it would not
  // end.
  const float tick = std::max(2.0f, 3 * d.scale);
  for (int m = 0; m <= marks && marks > 0; ++m) {
    // With the defaults, mark 0 is at 225 degrees, mark 5 at 90 and mark 10 at -45.
    const float a =
        (startAngle - sweep * static_cast<float>(m) / static_cast<float>(marks)) * sb::kDeg2Rad;
    const sb::Color col =
        sb::ui::withAlpha(m >= redFrom ? sb::Color(1, 0.25f, 0.2f, 1) : color, d.alpha);
    for (float r = radius * 0.78f; r <= radius * 0.92f; r += tick * 0.5f)
      sb::render::drawRect(
          {c.x + std::cos(a) * r - tick / 2, c.y + std::sin(a) * r - tick / 2, tick, tick}, col);
    const float tr = radius * 0.62f, size = 11 * d.scale;
    sb::render::drawText(
        {c.x + std::cos(a) * tr - size, c.y + std::sin(a) * tr - size, size * 2, size * 2},
        std::to_string(m), size, col, sb::render::HAlign::Center, sb::render::VAlign::Middle);
  }
}

}  // namespace seabed
