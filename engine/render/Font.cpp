#include "engine/render/Font.h"

#include <stb/stb_easy_font.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/FontCheck.h"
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

namespace {
std::vector<unsigned char> readFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

Font& Font::get() {
  static Font f;
  return f;
}

Font::Font() : Font(readFile(assetsDir() / "fonts" / "DejaVuSans.ttf"), "fonts/DejaVuSans.ttf") {}

Font::Font(std::vector<unsigned char> ttf, const std::string& name) : ttf_(std::move(ttf)) {
  // The rasteriser reads wherever the file's offsets point: a damaged font is
  // checked first and, if it will not do, the built-in letters stand in.
  std::string why = ttf_.empty() ? "it is missing or empty"
                                 : detail::fontProblem(ttf_.data(), ttf_.size(), kFirst, kCount);
  stbtt_fontinfo info;
  if (why.empty() &&
      !stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0)))
    why = "it is not a font the game can read";
  std::vector<unsigned char> alpha(static_cast<size_t>(kAtlas) * kAtlas);
  if (why.empty()) {
    bakeTrueType(info, alpha);
  } else {
    logLine("render: cannot use the font " + name + " (" + why +
            "); text is drawn in the plain built-in letters");
    ttf_.clear();
    bakeBuiltIn(alpha);
    builtIn_ = true;
  }
  image_.width = kAtlas;
  image_.height = kAtlas;
  image_.rgba.resize(static_cast<size_t>(kAtlas) * kAtlas * 4);
  for (int y = 0; y < kAtlas; ++y)
    for (int x = 0; x < kAtlas; ++x) {
      // The atlas has its top row first; the texture keeps the bottom row first.
      unsigned char a = alpha[static_cast<size_t>(kAtlas - 1 - y) * kAtlas + x];
      unsigned char* p = &image_.rgba[(static_cast<size_t>(y) * kAtlas + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = a;
    }
  ok_ = !baked_.empty();
}

Font::~Font() = default;

void Font::bakeTrueType(const stbtt_fontinfo& info, std::vector<unsigned char>& alpha) {
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  float h = static_cast<float>(std::max(1, asc - desc));
  ascent_ = static_cast<float>(asc) / h;
  descent_ = static_cast<float>(desc) / h;
  gap_ = static_cast<float>(gap) / h;
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, alpha.data(), kAtlas, kAtlas, 0, 1, nullptr)) return;
  for (float size : kSizes) {
    Baked b;
    b.size = size;
    b.chars.resize(kCount);
    stbtt_PackFontRange(&pc, ttf_.data(), 0, size, kFirst, kCount, b.chars.data());
    baked_.push_back(std::move(b));
  }
  stbtt_PackEnd(&pc);
}

// The plain letters built into the game (printable ASCII; the rest show as '?'),
// drawn from their strokes into the atlas at each baked size.
void Font::bakeBuiltIn(std::vector<unsigned char>& alpha) {
  constexpr float kRows = 10, kBaseline = 7;  // a letter's rows, from the top
  ascent_ = kBaseline / kRows;
  descent_ = (kBaseline - kRows) / kRows;
  gap_ = 0.2f;
  int penX = 1, penY = 1, rowH = 0;
  for (float size : kSizes) {
    Baked b;
    b.size = size;
    b.chars.resize(kCount);
    const float unit = size / kRows;
    for (int cp = kFirst; cp < 127; ++cp) {
      char text[2] = {static_cast<char>(cp), 0};
      const int w =
          static_cast<int>(std::ceil(static_cast<float>(stb_easy_font_width(text)) * unit)) + 1;
      const int h = static_cast<int>(std::ceil(kRows * unit)) + 1;
      if (penX + w >= kAtlas) {
        penX = 1;
        penY += rowH + 1;
        rowH = 0;
      }
      if (penY + h >= kAtlas) break;
      float quads[64 * 16];
      const int n = stb_easy_font_print(0, 0, text, nullptr, quads, sizeof quads);
      for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
          float cover = 0;
          for (int q = 0; q < n; ++q) {
            const float* v = &quads[q * 16];  // four corners of x, y, z, colour
            const float x0 = v[0] * unit, y0 = v[1] * unit, x1 = v[8] * unit, y1 = v[9] * unit;
            const float ox = std::min<float>(px + 1, x1) - std::max<float>(px, x0);
            const float oy = std::min<float>(py + 1, y1) - std::max<float>(py, y0);
            if (ox > 0 && oy > 0) cover += ox * oy;
          }
          alpha[static_cast<size_t>(penY + py) * kAtlas + static_cast<size_t>(penX + px)] =
              static_cast<unsigned char>(std::min(1.0f, cover) * 255);
        }
      stbtt_packedchar& c = b.chars[static_cast<size_t>(cp - kFirst)];
      c.x0 = static_cast<unsigned short>(penX);
      c.y0 = static_cast<unsigned short>(penY);
      c.x1 = static_cast<unsigned short>(n > 0 ? penX + w : penX);  // a space draws nothing
      c.y1 = static_cast<unsigned short>(penY + h);
      c.xoff = 0;
      c.yoff = -kBaseline * unit;
      c.xoff2 = static_cast<float>(w);
      c.yoff2 = static_cast<float>(h) - kBaseline * unit;
      c.xadvance = static_cast<float>(stb_easy_font_width(text)) * unit;
      penX += w + 1;
      rowH = std::max(rowH, h);
    }
    for (int cp = 127; cp < kFirst + kCount; ++cp)
      b.chars[static_cast<size_t>(cp - kFirst)] = b.chars[static_cast<size_t>('?' - kFirst)];
    baked_.push_back(std::move(b));
  }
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
