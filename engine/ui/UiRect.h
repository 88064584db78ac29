// Where a UI object sits: anchored to its parent's rectangle (the nearest parent
// with a UiRect, or the screen for children of the canvas) in dp.
//
// Objects below a canvas without a UiRect take their parent's rectangle, so a label
// placed on a button object without a UiRect of its own fills the button.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Layout.h"

namespace sb::ui {

class UiRect : public Component {
  SB_COMPONENT(UiRect)

 public:
  UiRect() = default;
  UiRect(Anchor a, Vec2 offsetDp, Vec2 sizeDp) : anchor(a), offset(offsetDp), size(sizeDp) {}

  Anchor anchor = Anchor::Center;
  Vec2 offset;                // dp from the anchor point; see layoutRect
  Vec2 size{160, 48};         // dp; for Stretch, added to the parent's size
  std::optional<Vec2> pivot;  // fraction of the rect; none: the anchor's point
  // Pixels from the bottom left of the screen: when set, the pivot sits on this
  // pixel whatever the anchor, the offset and the parent's place (the size is
  // still in dp). For code that places things where the screen shows them.
  std::optional<Vec2> screenPosition;

  // The rectangle in pixels inside a parent's rectangle, with scale pixels per dp.
  render::Rect placeIn(const render::Rect& parentPx, float scale) const;
  // This object's rectangle on the screen in pixels (empty when the object is not
  // below a canvas).
  render::Rect screenRect() const;
};

// The rectangle of any object of a UI tree in pixels, with the dp scale of its
// canvas. None when the object is gone or not below a canvas. Shown or hidden
// does not matter: a hidden panel still has its place.
struct PlacedRect {
  render::Rect rect;
  float scale = 1;
};
std::optional<PlacedRect> placeOf(Object o);

}  // namespace sb::ui
