#include "engine/render/FontCheck.h"

#include <cstdint>
#include <cstring>

namespace sb::render::detail {
namespace {

// A read outside the data: the font cannot be used.
struct Outside {
  std::string what;
};

// Reads big-endian numbers, each held to the bounds of the data.
class Bytes {
 public:
  Bytes(const unsigned char* d, size_t n) : d_(d), n_(n) {}
  size_t size() const { return n_; }
  void need(uint64_t at, uint64_t len, const char* what) const {
    if (at > n_ || len > n_ - at) throw Outside{std::string(what) + " reaches past the end"};
  }
  uint32_t u8(uint64_t at, const char* what) const {
    need(at, 1, what);
    return d_[at];
  }
  uint32_t u16(uint64_t at, const char* what) const {
    need(at, 2, what);
    return (uint32_t{d_[at]} << 8) | d_[at + 1];
  }
  int32_t s16(uint64_t at, const char* what) const {
    return static_cast<int16_t>(static_cast<uint16_t>(u16(at, what)));
  }
  uint32_t u32(uint64_t at, const char* what) const {
    need(at, 4, what);
    return (uint32_t{d_[at]} << 24) | (uint32_t{d_[at + 1]} << 16) | (uint32_t{d_[at + 2]} << 8) |
           d_[at + 3];
  }
  bool tagIs(uint64_t at, const char* tag) const {
    need(at, 4, "the table directory");
    return std::memcmp(d_ + at, tag, 4) == 0;
  }

 private:
  const unsigned char* d_;
  size_t n_;
};

struct Table {
  uint64_t at = 0, length = 0;
};

Table table(const Bytes& b, const char* tag) {
  const uint32_t count = b.u16(4, "the table directory");
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t rec = 12 + 16 * uint64_t{i};
    if (!b.tagIs(rec, tag)) continue;
    Table t{b.u32(rec + 8, "the table directory"), b.u32(rec + 12, "the table directory")};
    b.need(t.at, t.length, tag);
    return t;
  }
  throw Outside{std::string("no ") + tag + " table"};
}

struct Font {
  Bytes b;
  Table loca, glyf, hmtx;
  uint64_t indexMap = 0;
  uint32_t glyphs = 0, locaFormat = 0, longMetrics = 0;
};

// The character map the rasteriser picks: the last Unicode one.
uint64_t indexMap(const Bytes& b, const Table& cmap) {
  const uint32_t n = b.u16(cmap.at + 2, "cmap");
  uint64_t found = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const uint64_t rec = cmap.at + 4 + 8 * uint64_t{i};
    const uint32_t platform = b.u16(rec, "cmap"), encoding = b.u16(rec + 2, "cmap");
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
      found = cmap.at + b.u32(rec + 4, "cmap");
  }
  if (found == 0) throw Outside{"no Unicode character map"};
  const uint32_t format = b.u16(found, "cmap");
  if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
    throw Outside{"a character map of format " + std::to_string(format)};
  return found;
}

// The glyph of a character, reading what the rasteriser reads to find it.
uint32_t glyphOf(const Font& f, uint32_t cp) {
  const Bytes& b = f.b;
  const uint64_t m = f.indexMap;
  const char* w = "the character map";
  const uint32_t format = b.u16(m, w);
  if (format == 0) {
    const uint32_t bytes = b.u16(m + 2, w);
    return cp + 6 < bytes ? b.u8(m + 6 + cp, w) : 0;
  }
  if (format == 6) {
    const uint32_t first = b.u16(m + 6, w), count = b.u16(m + 8, w);
    return cp >= first && cp < first + count ? b.u16(m + 10 + 2 * uint64_t{cp - first}, w) : 0;
  }
  if (format == 4) {
    const uint32_t segs = b.u16(m + 6, w) >> 1;
    uint32_t range = b.u16(m + 8, w) >> 1, selector = b.u16(m + 10, w);
    const uint32_t shift = b.u16(m + 12, w) >> 1;
    if (selector > 16) throw Outside{w};
    const uint64_t ends = m + 14;
    uint64_t search = ends;
    if (cp >= b.u16(search + 2 * uint64_t{shift}, w)) search += 2 * uint64_t{shift};
    search -= 2;
    for (; selector; --selector) {
      range >>= 1;
      if (cp > b.u16(search + 2 * uint64_t{range}, w)) search += 2 * uint64_t{range};
    }
    search += 2;
    const uint64_t item = ((search - ends) >> 1) & 0xffff;
    const uint32_t start = b.u16(m + 14 + segs * 2 + 2 + 2 * item, w);
    const uint32_t last = b.u16(ends + 2 * item, w);
    if (cp < start || cp > last) return 0;
    const uint32_t offset = b.u16(m + 14 + segs * 6 + 2 + 2 * item, w);
    if (offset == 0)
      return (cp + static_cast<uint32_t>(b.s16(m + 14 + segs * 4 + 2 + 2 * item, w))) & 0xffff;
    return b.u16(offset + 2 * uint64_t{cp - start} + m + 14 + segs * 6 + 2 + 2 * item, w);
  }
  const uint32_t groups = b.u32(m + 12, w);
  int64_t low = 0, high = groups;
  while (low < high) {
    const int64_t mid = low + ((high - low) >> 1);
    const uint64_t g = m + 16 + 12 * static_cast<uint64_t>(mid);
    const uint32_t first = b.u32(g, w), last = b.u32(g + 4, w);
    if (cp < first)
      high = mid;
    else if (cp > last)
      low = mid + 1;
    else
      return format == 12 ? b.u32(g + 8, w) + (cp - first) : b.u32(g + 8, w);
  }
  return 0;
}

// Where a glyph's data starts and ends in the file (equal: an empty glyph).
Table glyphData(const Font& f, uint32_t glyph) {
  if (glyph >= f.glyphs) return {};
  const Bytes& b = f.b;
  uint64_t from, to;
  if (f.locaFormat == 0) {
    from = 2 * uint64_t{b.u16(f.loca.at + 2 * uint64_t{glyph}, "loca")};
    to = 2 * uint64_t{b.u16(f.loca.at + 2 * uint64_t{glyph} + 2, "loca")};
  } else {
    from = b.u32(f.loca.at + 4 * uint64_t{glyph}, "loca");
    to = b.u32(f.loca.at + 4 * uint64_t{glyph} + 4, "loca");
  }
  if (from == to) return {};
  if (to < from || to > f.glyf.length) throw Outside{"a glyph beyond its table"};
  return {f.glyf.at + from, to - from};
}

void checkGlyph(const Font& f, uint32_t glyph, int depth);

// A simple glyph: its contour ends, instructions, flags and coordinates.
void checkOutline(const Font& f, uint64_t at, uint32_t contours) {
  const Bytes& b = f.b;
  const char* w = "a glyph's outline";
  const uint32_t points = contours ? b.u16(at + 10 + 2 * uint64_t{contours - 1}, w) + 1 : 0;
  uint64_t p = at + 10 + 2 * uint64_t{contours};
  p += 2 + b.u16(p, w);  // the instructions
  uint64_t xBytes = 0, yBytes = 0;
  for (uint32_t i = 0; i < points;) {
    const uint32_t flags = b.u8(p++, w);
    uint32_t repeat = 1;
    if (flags & 8) repeat += b.u8(p++, w);
    if (repeat > points - i) repeat = points - i;  // the rasteriser reads no further
    const uint64_t xs = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
    const uint64_t ys = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
    xBytes += xs * repeat;
    yBytes += ys * repeat;
    i += repeat;
  }
  b.need(p, xBytes + yBytes, w);
}

void checkComposite(const Font& f, uint64_t at, int depth) {
  const Bytes& b = f.b;
  const char* w = "a composite glyph";
  uint64_t p = at + 10;
  for (uint32_t flags = 0x20; flags & 0x20;) {
    flags = b.u16(p, w);
    // The rasteriser places parts by offsets only, and takes the index as signed.
    if (!(flags & 2)) throw Outside{"a composite glyph placed by matching points"};
    const uint32_t part = b.u16(p + 2, w);
    if (part >= 0x8000) throw Outside{"a composite glyph with a part out of range"};
    checkGlyph(f, part, depth + 1);
    p += 4 + ((flags & 1) ? 4 : 2);
    p += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
    b.need(at, p - at, w);
  }
}

void checkGlyph(const Font& f, uint32_t glyph, int depth) {
  if (depth > 8) throw Outside{"composite glyphs nested too deep"};
  // The rasteriser takes glyph numbers as signed.
  if (glyph >= 0x80000000u) throw Outside{"a character mapped to no glyph"};
  // Its advance and side bearing, read for every glyph, even an empty one.
  const uint32_t metric = glyph < f.longMetrics ? glyph : f.longMetrics - 1;
  f.b.need(f.hmtx.at + 4 * uint64_t{metric}, 4, "hmtx");
  if (glyph >= f.longMetrics)
    f.b.need(f.hmtx.at + 4 * uint64_t{f.longMetrics} + 2 * uint64_t{glyph - f.longMetrics}, 2,
             "hmtx");
  const Table g = glyphData(f, glyph);
  const char* w = "a glyph";
  if (g.length == 0) return;
  f.b.need(g.at, 10, w);
  const int32_t contours = f.b.s16(g.at, w);
  if (contours > 0) checkOutline(f, g.at, static_cast<uint32_t>(contours));
  if (contours == -1) checkComposite(f, g.at, depth);
  if (contours < -1) throw Outside{"a glyph of an unknown kind"};
}

}  // namespace

std::string fontProblem(const unsigned char* data, size_t size, int firstChar, int charCount) {
  if (!data || size < 12) return "it is too short to be a font";
  try {
    Font f{Bytes(data, size)};
    const Bytes& b = f.b;
    const uint32_t version = b.u32(0, "the header");
    if (version != 0x00010000 && version != 0x74727565) return "it is not a TrueType font";
    // Every table the directory lists lies inside the file, used or not: a file cut
    // short is refused whole.
    const uint32_t tables = b.u16(4, "the header");
    b.need(12, 16 * uint64_t{tables}, "the table directory");
    for (uint32_t i = 0; i < tables; ++i)
      b.need(b.u32(12 + 16 * uint64_t{i} + 8, "the table directory"),
             b.u32(12 + 16 * uint64_t{i} + 12, "the table directory"), "a table");
    const Table head = table(b, "head"), hhea = table(b, "hhea"), maxp = table(b, "maxp");
    const Table cmap = table(b, "cmap");
    f.loca = table(b, "loca");
    f.glyf = table(b, "glyf");
    f.hmtx = table(b, "hmtx");
    b.need(head.at, 54, "head");
    b.need(hhea.at, 36, "hhea");
    b.need(maxp.at, 6, "maxp");
    f.locaFormat = b.u16(head.at + 50, "head");
    if (f.locaFormat > 1) return "its glyph index has an unknown format";
    f.glyphs = b.u16(maxp.at + 4, "maxp");
    f.longMetrics = b.u16(hhea.at + 34, "hhea");
    if (f.longMetrics == 0) return "it has no glyph metrics";
    b.need(f.loca.at, (uint64_t{f.glyphs} + 1) * (f.locaFormat ? 4 : 2), "loca");
    f.indexMap = indexMap(b, cmap);
    checkGlyph(f, 0, 0);  // the missing-character glyph
    for (int cp = firstChar; cp < firstChar + charCount; ++cp)
      checkGlyph(f, glyphOf(f, static_cast<uint32_t>(cp)), 0);
  } catch (const Outside& e) {
    return "it is damaged: " + e.what;
  }
  return {};
}

}  // namespace sb::render::detail
