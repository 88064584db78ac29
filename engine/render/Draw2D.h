// The 2D overlay: rectangles, images and text drawn over the 3D image in the GUI
// pass, in the order they were submitted (later on top). The UI widgets, the help
// box and the ad placeholders all draw through this.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace sb::render {

// A texture owned by the renderer; index 0 / gen 0 is none. Stale handles (the
// texture was released) draw nothing.
struct TextureHandle {
  uint32_t index = 0;
  uint32_t gen = 0;
  bool valid() const { return gen != 0; }
  bool operator==(const TextureHandle&) const = default;
};

// Pixels, origin at the bottom left of the screen, y up.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

void drawRect(Rect r, Color c);
void drawRectOutline(Rect r, Color c, float thickness = 1);
// uv: (u0, v0, u1, v1) of the texture, v up.
void drawTexture(Rect r, TextureHandle tex, Color tint = Color::white(), Vec4 uv = {0, 0, 1, 1});
// Text in the bundled font, sizePx tall, placed in r by the alignments; lines split
// on '\n'. Text that does not fit is not cut.
void drawText(Rect r, const std::string& text, float sizePx, Color c, HAlign h = HAlign::Left,
              VAlign v = VAlign::Top);
// While one of these lives, what is drawn goes over everything else of the frame,
// drawn before or after it (GUI boxes too): what covers the game, such as an
// advert, must have nothing of the game drawn over it.
struct OnTop {
  OnTop();
  ~OnTop();
  OnTop(const OnTop&) = delete;
  OnTop& operator=(const OnTop&) = delete;
};

// Width and height the text would take at sizePx.
Vec2 measureText(const std::string& text, float sizePx);

// Everything submitted since the last frame's overlay, for tests: how many
// commands, and how many contain this text.
int overlayCommandCount();
int overlayTextCount(const std::string& fragment);

}  // namespace sb::render
