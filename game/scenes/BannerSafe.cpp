#include "game/scenes/BannerSafe.h"

#include <algorithm>

#include "engine/ads/AdSdk.h"
#include "engine/ui/Ui.h"

namespace seabed {

SB_REFLECT(BannerSafe) {
  r.field("mode", &BannerSafe::mode).field("margin", &BannerSafe::margin);
}

std::vector<sb::render::Rect> gameplayBannerSlots(sb::Vec2 screenPx) {
  return {{0, 0, 300, 250}, {0, screenPx.y - 100, 320, 100}};
}

sb::render::Rect topBannerSlot(sb::Vec2 screenPx) {
  const auto size = sb::ads::AdSize::banner();
  const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
  return {(screenPx.x - w) / 2, screenPx.y - h, w, h};
}

void BannerSafe::place() {
  auto rect = object().get<sb::ui::UiRect>();
  auto canvas = object().getInParent<sb::ui::Canvas>();
  if (!rect || !canvas) return;
  const sb::Vec2 screen = canvas->screenPixels();
  const float s = canvas->scale();
  if (s <= 0) return;
  if (mode == ClearOfTopBanner) {
    rect->offset = baseOffset;
    const auto placed = sb::ui::placeOf(object());
    const sb::render::Rect slot = topBannerSlot(screen);
    if (placed && placed->rect.x < slot.x + slot.w && slot.x < placed->rect.x + placed->rect.w)
      rect->offset.y = baseOffset.y - (slot.h / s + margin);
    return;
  }
  if (mode == BelowTopBanner) {
    rect->offset = {baseOffset.x, -(topBannerSlot(screen).h / s + margin) + baseOffset.y};
    return;
  }
  float right = 0, below = 0;  // px: the slots' right edge, the top slot's bottom from the top
  for (const auto& r : gameplayBannerSlots(screen)) {
    right = std::max(right, r.x + r.w);
    if (r.y > 0) below = std::max(below, screen.y - r.y);
  }
  if (mode == BelowSlots) {
    rect->offset = {baseOffset.x, -(below / s + margin) + baseOffset.y};
    return;
  }
  // RightOfSlots: the band's centre, measured from the screen's centre.
  const float bandLeft = right / s + margin, bandRight = screen.x / s - margin;
  float centre = (bandLeft + bandRight) / 2;
  // A band narrower than the rectangle (a small screen, where the slots take more
  // dp): as far right as the screen allows, so it stays whole on the screen.
  if (bandRight - bandLeft < rect->size.x)
    centre = std::max(bandRight - rect->size.x / 2, rect->size.x / 2 + margin);
  rect->offset = {centre - screen.x / s / 2, baseOffset.y};
}

void keepBelowTopBanner(sb::Object o, sb::Vec2 base, float margin) {
  auto& safe = o.add<BannerSafe>();
  safe.mode = BannerSafe::BelowTopBanner;
  safe.baseOffset = base;
  safe.margin = margin;
  safe.place();
}

void keepClearOfTopBanner(sb::Object o, float margin) {
  auto rect = o.get<sb::ui::UiRect>();
  if (!rect || o.get<BannerSafe>()) return;
  auto& safe = o.add<BannerSafe>();
  safe.mode = BannerSafe::ClearOfTopBanner;
  safe.baseOffset = rect->offset;
  safe.margin = margin;
  safe.place();
}

void keepCornersClearOfTopBanner(sb::Object parent, float margin) {
  for (sb::Object child : parent.children()) {
    auto rect = child.get<sb::ui::UiRect>();
    if (rect &&
        (rect->anchor == sb::ui::Anchor::TopLeft || rect->anchor == sb::ui::Anchor::TopRight))
      keepClearOfTopBanner(child, margin);
  }
}

void keepHeadingBelowTopBanner(sb::Object parent, const std::string& name, float down) {
  if (sb::Object shadow = parent.findChild(name + "Shadow"))
    keepBelowTopBanner(shadow, {2, -2 - down});
  if (sb::Object heading = parent.findChild(name)) keepBelowTopBanner(heading, {0, -down});
}

}  // namespace seabed
