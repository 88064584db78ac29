// Internal: the bundled font (assets/fonts/DejaVuSans.ttf), baked at a few
// sizes into one atlas texture with stb_truetype. Works without a GL context. A
// damaged font file is found before it is read (FontCheck.h) and the game's own
// plain letters are baked instead, with one log line.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"

struct stbtt_fontinfo;

namespace sb::render {

struct GlyphQuad {
  Rect rect;  // pixels, bottom-left origin
  Vec4 uv;    // u0, v0, u1, v1 (v up)
};

class Font {
 public:
  // The shared font, loaded on first use (one log line if it cannot be).
  static Font& get();
  // A font from the bytes of a TrueType file (`name` for the log line). A file
  // that is damaged or no font gives one line, and the plain letters built into
  // the game are drawn instead.
  Font(std::vector<unsigned char> ttf, const std::string& name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  bool ok() const { return ok_; }
  // Whether the built-in letters stand in for a font that could not be used.
  bool builtIn() const { return builtIn_; }
  TextureHandle atlas();
  Vec2 measure(const std::string& text, float sizePx) const;
  // Quads of the text placed in box by the alignments.
  void layout(const std::string& text, float sizePx, Rect box, HAlign h, VAlign v,
              std::vector<GlyphQuad>& out) const;
  float lineAdvance(float sizePx) const;

 private:
  Font();
  struct Baked;
  void bakeTrueType(const stbtt_fontinfo& info, std::vector<unsigned char>& alpha);
  void bakeBuiltIn(std::vector<unsigned char>& alpha);
  const Baked& bakedFor(float sizePx) const;
  float lineWidth(const std::vector<int>& cps, float sizePx) const;
  bool ok_ = false;
  bool builtIn_ = false;
  std::vector<unsigned char> ttf_;
  std::vector<Baked> baked_;
  Image image_;
  TextureHandle atlas_;
  float ascent_ = 0.8f, descent_ = -0.2f, gap_ = 0;  // in units of the pixel height
};

// UTF-8 to code points, split into lines on '\n'. Bad bytes read as '?'.
std::vector<std::vector<int>> splitLines(const std::string& text);

}  // namespace sb::render
