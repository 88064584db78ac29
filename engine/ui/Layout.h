// Layout maths of the UI: density-independent pixels and anchored rectangles.
//
// Layouts are written in dp for a reference screen (800 x 480 dp by default, a
// landscape phone). On a real screen one dp is `dpScale` pixels, so the same
// layout fills a small window and a tablet alike. Rectangles are in pixels with
// the origin at the bottom left of the screen, y up (as Draw2D draws them).
#pragma once

#include <optional>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace sb::ui {

// Where a rectangle hangs on its parent. Stretch fills the parent.
enum class Anchor {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
  Stretch,
};

const char* anchorName(Anchor a);
std::optional<Anchor> parseAnchor(const std::string& name);  // as anchorName writes it

// The anchor's point as fractions of the parent: TopLeft (0, 1), Center (0.5, 0.5),
// Right (1, 0.5); Stretch (0.5, 0.5).
Vec2 anchorPoint(Anchor a);

// Pixels per dp. density > 0 fixes it (a phone's own density, e.g. 2.0); otherwise
// it is the smaller of screen / reference along each axis, so the whole reference
// layout stays on screen. A degenerate screen or reference gives 1.
float dpScale(Vec2 screenPx, Vec2 referenceDp, float density = 0);

// The rectangle of a child in pixels.
//   Anchors other than Stretch: the child's pivot point sits at the anchor point of
//   the parent moved by offsetDp; the child is sizeDp large. pivot is a fraction of
//   the child (0,0 bottom left, 1,1 top right); none means the anchor's own point,
//   so offsets count from the corner, edge or centre inwards like a margin would
//   (TopRight with offset (-10, -10) keeps the child 10 dp from that corner).
//   Stretch: the child is the parent grown by sizeDp (negative shrinks: (-20, -20)
//   leaves 10 dp all round) and moved by offsetDp; the pivot is not used.
render::Rect layoutRect(const render::Rect& parentPx, Anchor anchor, Vec2 offsetDp, Vec2 sizeDp,
                        std::optional<Vec2> pivot, float scale);

inline Vec2 center(const render::Rect& r) {
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace sb::ui
