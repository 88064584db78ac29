// The bundled font and damaged copies of it: a damaged font is found before the
// rasteriser reads it, gives one line, and the built-in letters are drawn instead;
// nothing reads past the end of the file (the sanitizer pass runs these too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontCheck.h"
#include "engine/render/Render.h"

namespace sb::render {
namespace {

std::vector<unsigned char> bundled() {
  std::ifstream in(assetsDir() / "fonts" / "DejaVuSans.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void putU32(std::vector<unsigned char>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    f[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The offset of a table's directory record.
size_t record(const std::vector<unsigned char>& f, const char* tag) {
  const size_t n = (size_t{f[4]} << 8) | f[5];
  for (size_t i = 0; i < n; ++i)
    if (std::equal(tag, tag + 4, f.begin() + static_cast<long>(12 + 16 * i))) return 12 + 16 * i;
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

// Text laid out with the font: the quads it gives for a line.
size_t quadsFor(const Font& font, const std::string& text) {
  std::vector<GlyphQuad> quads;
  font.layout(text, 24, {0, 0, 400, 40}, HAlign::Left, VAlign::Middle, quads);
  return quads.size();
}

TEST(Font, TheBundledFontPassesItsCheckAndIsUsed) {
  const auto ttf = bundled();
  ASSERT_GT(ttf.size(), 100000u);
  EXPECT_EQ(detail::fontProblem(ttf.data(), ttf.size(), 32, 224), "");
  LogCapture log;
  Font font(ttf, "DejaVuSans.ttf");
  EXPECT_TRUE(font.ok());
  EXPECT_FALSE(font.builtIn());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(quadsFor(font, "LEVEL 3"), 6u);  // the space draws nothing
}

struct Damage {
  const char* name;
  std::function<void(std::vector<unsigned char>&)> apply;
};

TEST(Font, ADamagedFontGivesOneLineAndTheBuiltInLetters) {
  const Damage damages[] = {
      {"truncated to 5000 bytes", [](auto& f) { f.resize(5000); }},
      {"truncated to 11 bytes", [](auto& f) { f.resize(11); }},
      {"one byte short", [](auto& f) { f.pop_back(); }},
      {"random bytes",
       [](auto& f) {
         std::mt19937 rng(5);
         for (auto& c : f) c = static_cast<unsigned char>(rng());
       }},
      {"empty", [](auto& f) { f.clear(); }},
      {"a table past the end", [](auto& f) { putU32(f, record(f, "glyf") + 8, 0x7fffff00); }},
      {"a table longer than the file",
       [](auto& f) { putU32(f, record(f, "hmtx") + 12, static_cast<uint32_t>(f.size())); }},
      {"no character map", [](auto& f) { f[record(f, "cmap")] = 'x'; }},
      {"a huge table count",
       [](auto& f) {
         f[4] = 0xff;
         f[5] = 0xff;
       }},
  };
  for (const Damage& d : damages) {
    auto ttf = bundled();
    d.apply(ttf);
    EXPECT_NE(detail::fontProblem(ttf.data(), ttf.size(), 32, 224), "") << d.name;
    LogCapture log;
    Font font(ttf, "DejaVuSans.ttf");
    ASSERT_EQ(log.lines().size(), 1u) << d.name;
    EXPECT_TRUE(log.contains("cannot use the font DejaVuSans.ttf")) << log.lines()[0];
    EXPECT_TRUE(font.ok()) << d.name;
    EXPECT_TRUE(font.builtIn()) << d.name;
    // The built-in letters draw: every visible character, '?' for the rest.
    EXPECT_EQ(quadsFor(font, "LEVEL 3"), 6u) << d.name;
    EXPECT_EQ(quadsFor(font, "caf\xc3\xa9"), 4u) << d.name;
    EXPECT_GT(font.measure("LEVEL 3", 24).x, font.measure("L", 24).x) << d.name;
  }
}

// Bytes changed at random all over the font: each copy is either accepted and
// baked, or refused with a line; under the sanitizers nothing reads out of bounds.
TEST(Font, RandomlyChangedBytesNeverReadPastTheFile) {
  const auto clean = bundled();
  std::mt19937 rng(29);
  int refused = 0;
  for (int round = 0; round < 60; ++round) {
    auto ttf = clean;
    const int changes = 1 + static_cast<int>(rng() % 64);
    for (int i = 0; i < changes; ++i) {
      // Most changes in the first 4 KB: the directory and the small tables.
      const size_t at = (rng() % 2 ? rng() % 4096 : rng()) % ttf.size();
      ttf[at] = static_cast<unsigned char>(rng());
    }
    if (round % 5 == 0) ttf.resize(rng() % ttf.size());
    setLogToStderr(false);
    Font font(ttf, "changed.ttf");
    setLogToStderr(true);
    EXPECT_TRUE(font.ok());
    refused += font.builtIn() ? 1 : 0;
    quadsFor(font, "Seabed 0123");
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace sb::render
