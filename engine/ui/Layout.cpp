/*
 * Pure layout arithmetic without state. One table ties each anchor to its name and its point on
 * the parent, and the lookups in both directions read it.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sb::ui {
namespace {

struct AnchorRow {
  Anchor anchor;
  const char* name;
  Vec2 point;
};

constexpr std::array<AnchorRow, 10> kAnchors{{
    {Anchor::TopLeft, "TopLeft", {0, 1}},
    {Anchor::Top, "Top", {0.5f, 1}},
    {Anchor::TopRight, "TopRight", {1, 1}},
    {Anchor::Left, "Left", {0, 0.5f}},
    {Anchor::Center, "Center", {0.5f, 0.5f}},
    {Anchor::Right, "Right", {1, 0.5f}},
    {Anchor::BottomLeft, "BottomLeft", {0, 0}},
    {Anchor::Bottom, "Bottom", {0.5f, 0}},
    {Anchor::BottomRight, "BottomRight", {1, 0}},
    {Anchor::Stretch, "Stretch", {0.5f, 0.5f}},
}};

const AnchorRow& row(Anchor a) {
  for (const auto& r : kAnchors)
    if (r.anchor == a) return r;
  // Index 4 is Center, the fallback for a value not in the table, so reordering the rows would
  // change it.
  return kAnchors[4];
}

}  // namespace

const char* anchorName(Anchor a) {
  return row(a).name;
}

std::optional<Anchor> parseAnchor(const std::string& name) {
  for (const auto& r : kAnchors)
    if (name == r.name) return r.anchor;
  return std::nullopt;
}

Vec2 anchorPoint(Anchor a) {
  return row(a).point;
}

float dpScale(Vec2 screenPx, Vec2 referenceDp, float density) {
  if (density > 0 && std::isfinite(density)) return density;
  // Written as a negated test so that a NaN, which fails every comparison here, also ends up at 1.
  if (!(screenPx.x > 0 && screenPx.y > 0 && referenceDp.x > 0 && referenceDp.y > 0)) return 1;
  // For example, 1600 x 720 pixels over 800 x 480 dp gives min(2, 1.5) = 1.5.
  float s = std::min(screenPx.x / referenceDp.x, screenPx.y / referenceDp.y);
  return std::isfinite(s) && s > 0 ? s : 1;
}

render::Rect layoutRect(const render::Rect& parentPx, Anchor anchor, Vec2 offsetDp, Vec2 sizeDp,
                        std::optional<Vec2> pivot, float scale) {
  Vec2 offset = offsetDp * scale;
  if (anchor == Anchor::Stretch) {
    // Shrinking by more than the parent's size stops at zero.
    float w = std::max(0.0f, parentPx.w + sizeDp.x * scale);
    float h = std::max(0.0f, parentPx.h + sizeDp.y * scale);
    Vec2 c = center(parentPx) + offset;
    return {c.x - w / 2, c.y - h / 2, w, h};
  }
  Vec2 a = anchorPoint(anchor);
  Vec2 p = pivot.value_or(a);
  float w = std::max(0.0f, sizeDp.x * scale);
  float h = std::max(0.0f, sizeDp.y * scale);
  float px = parentPx.x + a.x * parentPx.w + offset.x;
  float py = parentPx.y + a.y * parentPx.h + offset.y;
  // With an 800 x 480 parent at the origin, TopRight, offset (-10, -10), size (100, 40) and scale
  // 1, the pivot lands on (790, 470) and the rectangle starts at (690, 430).
  return {px - p.x * w, py - p.y * h, w, h};
}

}  // namespace sb::ui
