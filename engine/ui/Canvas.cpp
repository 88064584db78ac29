/*
 * Turns the current screen size into the dp scale and root rectangle for layout, computing both on
 * each call so that nothing goes stale after a resize.
 */
#include "engine/ui/Canvas.h"

#include "engine/input/Input.h"
#include "engine/ui/Layout.h"

namespace sb::ui {

SB_REFLECT(Canvas) {
  r.field("sortOrder", &Canvas::sortOrder);
  r.field("referenceWidth", &Canvas::referenceWidth);
  r.field("referenceHeight", &Canvas::referenceHeight);
  r.field("density", &Canvas::density);
  r.readOnly("scale", [](const Canvas& c) { return formatFloat(c.scale()); });
}

Vec2 Canvas::screenPixels() const {
  Vec2 s = input::screenSize();
  if (s.x > 0 && s.y > 0) return s;
  // Each axis falls back on its own, so a non-positive reference still yields a usable size.
  return {referenceWidth > 0 ? referenceWidth : 800, referenceHeight > 0 ? referenceHeight : 480};
}

float Canvas::scale() const {
  return dpScale(screenPixels(), {referenceWidth, referenceHeight}, density);
}

render::Rect Canvas::screenRect() const {
  Vec2 s = screenPixels();
  return {0, 0, s.x, s.y};
}

}  // namespace sb::ui
