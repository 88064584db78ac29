/*
 * Bakes the bundled font into one alpha atlas at three sizes, then measures text and lays it out
 * as textured quads by scaling the baked glyph metrics. Text passes through splitLines first,
 * which guarantees that each code point has a baked glyph. The constructor does all the loading on
 * the CPU; the texture is made later, when atlas() is called. If loading fails, ok_ stays false
 * and layout yields no quads.
 */
#include "engine/render/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Render.h"

namespace sb::render {

namespace {
constexpr int kFirst = 32, kCount = 224;  // Latin-1
constexpr int kAtlas = 1024;
const float kSizes[] = {14, 24, 48};
}  // namespace

struct Font::Baked {
  float size = 0;
  std::vector<stbtt_packedchar> chars;
};

// Every returned code point lies in 32..255, so cp - kFirst can index Baked::chars unchecked.
// Empty text gives one empty line, and a trailing '\n' adds another.
std::vector<std::vector<int>> splitLines(const std::string& text) {
  std::vector<std::vector<int>> lines(1);
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    int cp = '?', len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < text.size()) {
      // Bytes C3 A9 give (3 << 6) | 0x29 = 233. A sequence cut off by the end of the text matches
      // no branch and becomes '?', one byte at a time.
      cp = ((c & 0x1f) << 6) | (text[i + 1] & 0x3f);
      len = 2;
    } else if ((c >> 4) == 14 && i + 2 < text.size()) {
      cp = ((c & 0x0f) << 12) | ((text[i + 1] & 0x3f) << 6) | (text[i + 2] & 0x3f);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < text.size()) {
      cp = ((c & 0x07) << 18) | ((text[i + 1] & 0x3f) << 12) | ((text[i + 2] & 0x3f) << 6) |
           (text[i + 3] & 0x3f);
      len = 4;
    }
    i += static_cast<size_t>(len);
    if (cp == '\n') {
      lines.emplace_back();
      continue;
    }
    if (cp == '\r') continue;
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    lines.back().push_back(cp);
  }
  return lines;
}

Font& Font::get() {
  static Font f;
  return f;
}

// Each early return leaves ok_ false, and as get() keeps a single instance, loading is not tried
// again.
Font::Font() {
  auto path = assetsDir() / "fonts" / "DejaVuSans.ttf";
  std::ifstream in(path, std::ios::binary);
  ttf_.assign(std::istreambuf_iterator<char>(in), {});
  stbtt_fontinfo info;
  if (ttf_.empty() ||
      !stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0))) {
    logLine("render: cannot load the font " + path.string() + "; text is not drawn");
    return;
  }
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  // stb_truetype's pixel height spans ascent to descent, so dividing by that span makes the
  // metrics scale directly with sizePx. desc is negative.
  float h = static_cast<float>(asc - desc);
  ascent_ = static_cast<float>(asc) / h;
  descent_ = static_cast<float>(desc) / h;
  gap_ = static_cast<float>(gap) / h;

  std::vector<unsigned char> alpha(static_cast<size_t>(kAtlas) * kAtlas);
  stbtt_pack_context pc;
  // One pixel of padding keeps neighbouring glyphs apart when the texture is filtered.
  if (!stbtt_PackBegin(&pc, alpha.data(), kAtlas, kAtlas, 0, 1, nullptr)) return;
  for (float size : kSizes) {
    Baked b;
    b.size = size;
    b.chars.resize(kCount);
    stbtt_PackFontRange(&pc, ttf_.data(), 0, size, kFirst, kCount, b.chars.data());
    baked_.push_back(std::move(b));
  }
  stbtt_PackEnd(&pc);

  image_.width = kAtlas;
  image_.height = kAtlas;
  image_.rgba.resize(static_cast<size_t>(kAtlas) * kAtlas * 4);
  for (int y = 0; y < kAtlas; ++y)
    for (int x = 0; x < kAtlas; ++x) {
      // The atlas has its top row first; the texture keeps the bottom row first.
      unsigned char a = alpha[static_cast<size_t>(kAtlas - 1 - y) * kAtlas + x];
      unsigned char* p = &image_.rgba[(static_cast<size_t>(y) * kAtlas + x) * 4];
      // White everywhere: the glyph's shape is in the alpha alone.
      p[0] = p[1] = p[2] = 255;
      p[3] = a;
    }
  ok_ = true;
}

// Makes the texture again from image_ whenever the old handle is dead, so image_ must be kept
// after the first upload.
TextureHandle Font::atlas() {
  if (ok_ && !textureAlive(atlas_)) atlas_ = createTexture(image_, {.name = "font atlas"});
  return atlas_;
}

const Font::Baked& Font::bakedFor(float sizePx) const {
  for (const Baked& b : baked_)
    if (b.size >= sizePx * 0.95f) return b;
  return baked_.back();
}

float Font::lineAdvance(float sizePx) const {
  return sizePx * (ascent_ - descent_ + gap_);
}

float Font::lineWidth(const std::vector<int>& cps, float sizePx) const {
  if (!ok_) return 0;
  const Baked& b = bakedFor(sizePx);
  float k = sizePx / b.size, w = 0;
  for (int cp : cps) w += b.chars[static_cast<size_t>(cp - kFirst)].xadvance * k;
  return w;
}

// The first line counts sizePx and each further one a full line advance. Without a font the width
// is 0, but the height still follows from the default metrics.
Vec2 Font::measure(const std::string& text, float sizePx) const {
  auto lines = splitLines(text);
  float w = 0;
  for (auto& l : lines) w = std::max(w, lineWidth(l, sizePx));
  float h = sizePx + static_cast<float>(lines.size() - 1) * lineAdvance(sizePx);
  return {w, h};
}

void Font::layout(const std::string& text, float sizePx, Rect box, HAlign h, VAlign v,
                  std::vector<GlyphQuad>& out) const {
  if (!ok_ || sizePx <= 0) return;
  auto lines = splitLines(text);
  const Baked& b = bakedFor(sizePx);
  float k = sizePx / b.size;
  float blockH = sizePx + static_cast<float>(lines.size() - 1) * lineAdvance(sizePx);
  // top is the upper edge of the text block, y up. For Middle, a box at y 0 of height 100 with a
  // 40 px block gives 70, leaving 30 above and below.
  float top = v == VAlign::Top      ? box.y + box.h
              : v == VAlign::Middle ? box.y + (box.h + blockH) * 0.5f
                                    : box.y + blockH;
  for (size_t li = 0; li < lines.size(); ++li) {
    float lw = lineWidth(lines[li], sizePx);
    float x = h == HAlign::Left     ? box.x
              : h == HAlign::Center ? box.x + (box.w - lw) * 0.5f
                                    : box.x + box.w - lw;
    float baseline = top - ascent_ * sizePx - static_cast<float>(li) * lineAdvance(sizePx);
    for (int cp : lines[li]) {
      const stbtt_packedchar& c = b.chars[static_cast<size_t>(cp - kFirst)];
      // A glyph with no area in the atlas gets no quad but still advances x.
      if (c.x1 > c.x0) {
        GlyphQuad q;
        // stb_truetype offsets run downward from the baseline, so yoff2, the glyph's lower edge,
        // gives the rect's y.
        q.rect = {x + c.xoff * k, baseline - c.yoff2 * k, (c.xoff2 - c.xoff) * k,
                  (c.yoff2 - c.yoff) * k};
        const float a = static_cast<float>(kAtlas);
        // v is flipped to match the constructor's reversal of the atlas rows.
        q.uv = {c.x0 / a, 1 - c.y1 / a, c.x1 / a, 1 - c.y0 / a};
        out.push_back(q);
      }
      x += c.xadvance * k;
    }
  }
}

}  // namespace sb::render
