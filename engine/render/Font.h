// Internal: the bundled font (assets/fonts/DejaVuSans.ttf), baked at a few
// sizes into one atlas texture with stb_truetype. Works without a GL context.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"

namespace sb::render {

struct GlyphQuad {
  Rect rect;  // pixels, bottom-left origin
  Vec4 uv;    // u0, v0, u1, v1 (v up)
};

class Font {
 public:
  // The shared font, loaded on first use (one log line if it cannot be).
  static Font& get();
  bool ok() const { return ok_; }
  TextureHandle atlas();
  Vec2 measure(const std::string& text, float sizePx) const;
  // Quads of the text placed in box by the alignments.
  void layout(const std::string& text, float sizePx, Rect box, HAlign h, VAlign v,
              std::vector<GlyphQuad>& out) const;
  float lineAdvance(float sizePx) const;

 private:
  Font();
  struct Baked;
  const Baked& bakedFor(float sizePx) const;
  float lineWidth(const std::vector<int>& cps, float sizePx) const;
  bool ok_ = false;
  std::vector<unsigned char> ttf_;
  std::vector<Baked> baked_;
  Image image_;
  TextureHandle atlas_;
  float ascent_ = 0.8f, descent_ = -0.2f, gap_ = 0;  // in units of the pixel height
};

// UTF-8 to code points, split into lines on '\n'. Bad bytes read as '?'.
std::vector<std::vector<int>> splitLines(const std::string& text);

}  // namespace sb::render
