/*
 * Finds where an object sits by climbing to the nearest canvas and applying each UiRect on the way
 * back down. placeIn does a single step and also serves the tree walk.
 */
#include "engine/ui/UiRect.h"

#include "engine/ui/Canvas.h"

namespace sb::ui {

SB_REFLECT(UiRect) {
  r.readOnly("anchor", [](const UiRect& u) { return std::string(anchorName(u.anchor)); });
  r.readOnly("offset", [](const UiRect& u) {
    return "(" + formatFloat(u.offset.x) + ", " + formatFloat(u.offset.y) + ")";
  });
  r.readOnly("size", [](const UiRect& u) {
    return "(" + formatFloat(u.size.x) + ", " + formatFloat(u.size.y) + ")";
  });
  r.readOnly("rect", [](const UiRect& u) {
    render::Rect s = u.screenRect();
    return "(" + formatFloat(s.x) + ", " + formatFloat(s.y) + ", " + formatFloat(s.w) + ", " +
           formatFloat(s.h) + ")";
  });
}

render::Rect UiRect::screenRect() const {
  auto p = placeOf(object());
  return p ? p->rect : render::Rect{};
}

render::Rect UiRect::placeIn(const render::Rect& parentPx, float scale) const {
  if (!screenPosition) return layoutRect(parentPx, anchor, offset, size, pivot, scale);
  // A zero-sized parent at the wanted pixel leaves the pivot exactly there. BottomLeft stands in
  // for the real anchor so that Stretch does not take its own branch, while the default pivot
  // still comes from the real anchor.
  const render::Rect at{screenPosition->x, screenPosition->y, 0, 0};
  return layoutRect(at, Anchor::BottomLeft, {}, size, pivot.value_or(anchorPoint(anchor)), scale);
}

std::optional<PlacedRect> placeOf(Object o) {
  if (!o.alive()) return std::nullopt;
  // Ends the climb, so a nested canvas is measured from the screen and not from its parent.
  if (auto c = o.get<Canvas>()) return PlacedRect{c->screenRect(), c->scale()};
  auto placed = placeOf(o.parent());
  if (!placed) return std::nullopt;
  if (auto u = o.get<UiRect>()) placed->rect = u->placeIn(placed->rect, placed->scale);
  return placed;
}

}  // namespace sb::ui
