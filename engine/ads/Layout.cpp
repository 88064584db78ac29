/*
 * Turns a screen size into pixel rectangles for the placeholders, with the origin at the bottom
 * left. Drawing and the player's hit test both take the close box from here, so the box seen is
 * the box pressed.
 */
#include "engine/ads/Layout.h"

#include "engine/input/Input.h"

namespace sb::ads::detail {

// One side of zero is enough to fall back to the default.
Vec2 screenOrDefault() {
  Vec2 s = input::screenSize();
  return (s.x > 0 && s.y > 0) ? s : Vec2{1280, 720};
}

render::Rect bannerRect(AdSize size, AdPosition position, Vec2 screen) {
  float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
  // On 1280x720 a 320x50 banner gets centre 480, right 960 and top 670.
  float left = 0, centre = (screen.x - w) / 2, right = screen.x - w;
  float bottom = 0, top = screen.y - h;
  switch (position) {
    case AdPosition::Top:
      return {centre, top, w, h};
    case AdPosition::Bottom:
      return {centre, bottom, w, h};
    case AdPosition::TopLeft:
      return {left, top, w, h};
    case AdPosition::TopRight:
      return {right, top, w, h};
    case AdPosition::BottomLeft:
      return {left, bottom, w, h};
    case AdPosition::BottomRight:
      return {right, bottom, w, h};
  }
  return {centre, bottom, w, h};
}

render::Rect closeRect(Vec2 screen) {
  // On 1280x720 the box starts at (1200, 640).
  constexpr float kSize = 64, kMargin = 16;
  return {screen.x - kMargin - kSize, screen.y - kMargin - kSize, kSize, kSize};
}

}  // namespace sb::ads::detail
