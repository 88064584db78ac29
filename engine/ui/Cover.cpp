/*
 * Collects the areas that subsystems cover and tests points against them, asking anew on each call
 * that is not handed a list.
 */
#include "engine/ui/Cover.h"

#include <memory>

#include "engine/core/Engine.h"

namespace sb::ui {

std::vector<CoverRect> screenCovers() {
  std::vector<CoverRect> out;
  for (const auto& s : subsystemList())
    if (auto c = std::dynamic_pointer_cast<ScreenCover>(s)) {
      auto rects = c->coverRects();
      out.insert(out.end(), rects.begin(), rects.end());
    }
  return out;
}

std::optional<CoverRect> coverAt(const std::vector<CoverRect>& covers, Vec2 p) {
  // Where covers overlap, the earlier one in the list is reported.
  for (const auto& c : covers)
    if (c.rect.contains(p)) return c;
  return std::nullopt;
}

std::optional<CoverRect> coverAt(Vec2 p) {
  return coverAt(screenCovers(), p);
}

}  // namespace sb::ui
