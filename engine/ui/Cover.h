// What lies over every canvas and stops the pointer there.
//
// A subsystem that draws in front of the UI (the ads' full-screen placeholders)
// implements ScreenCover. Where a cover lies, no button takes a pointer press, the
// focus neither reaches nor presses a button whose centre it covers, `click` fails
// for a button covered at its centre, and the on-screen driving controls under it
// work no pedal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace sb::ui {

struct CoverRect {
  render::Rect rect;  // pixels
  std::string by;     // what covers it, for log lines and click reasons
};

class ScreenCover {
 public:
  virtual ~ScreenCover() = default;
  // The rectangles this subsystem covers now (main thread).
  virtual std::vector<CoverRect> coverRects() const = 0;
};

// A rectangle larger than any screen: what a full-screen cover reports.
inline constexpr render::Rect kWholeScreen{-1e7f, -1e7f, 2e7f, 2e7f};

// The covers of every subsystem the engine has now.
std::vector<CoverRect> screenCovers();
// The first cover over p, if any.
std::optional<CoverRect> coverAt(const std::vector<CoverRect>& covers, Vec2 p);
std::optional<CoverRect> coverAt(Vec2 p);

}  // namespace sb::ui
