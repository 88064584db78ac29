// Clips made in code and read from WAV files, including broken ones.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"

namespace sb::audio::testing {
namespace {

namespace fs = std::filesystem;

// Checks clips by building them from samples or from hand-made WAV bytes and comparing what comes
// back. A WavFile describes a file, wav() lays out its bytes, write() stores them in a scratch
// directory that is deleted with its owner, and loadWav() reads them. A LogCapture around each
// attempt checks that a good clip logs nothing and a refused one logs a single line. The last
// tests cover saving and how copies share samples.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "seabed-audio-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, and pattern holds the real
    // directory name afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    fs::remove_all(path_, ec);
  }
  // A copy would delete the directory while the other owner still used it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

using Bytes = std::vector<unsigned char>;

// Byte by byte through one small helper: GCC 12 at -O2 takes a range insert into a
// vector that starts empty for an overflow (a false -Wstringop-overflow).
void append(Bytes& b, const unsigned char* p, size_t n) {
  size_t at = b.size();
  b.resize(at + n);
  for (size_t i = 0; i < n; ++i) b[at + i] = p[i];
}
// Appends the low n bytes of v, lowest first, as WAV stores numbers; n may be at most 4. For
// example, 0xFFFE with n = 2 becomes FE FF.
void put(Bytes& b, uint32_t v, int n) {
  unsigned char le[4] = {
      static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
      static_cast<unsigned char>((v >> 16) & 0xFF), static_cast<unsigned char>((v >> 24) & 0xFF)};
  append(b, le, static_cast<size_t>(n));
}
// Always copies four bytes, so t needs three letters at least; with three, the closing null is the
// fourth byte.
void tag(Bytes& b, const char* t) {
  append(b, reinterpret_cast<const unsigned char*>(t), 4);
}

// A WAV file put together by hand, byte by byte, as another program would write it.
struct WavFile {
  int format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  int subFormat = 1;
  int channels = 1;
  int rate = 44100;
  int bits = 16;
  Bytes data;
  bool oddChunkFirst = false;  // a LIST chunk of odd size before fmt (padded)
};

// Without the extra chunk and the extensible part, the samples start at byte 44. The broken-file
// test overwrites fields at fixed offsets, so a change to this layout must be carried over there.
Bytes wav(const WavFile& w) {
  Bytes body;
  tag(body, "WAVE");
  if (w.oddChunkFirst) {
    tag(body, "LIST");
    // The size leaves out the pad byte. A reader that skips only 3 bytes lands on the pad and
    // misses the "fmt " tag.
    put(body, 3, 4);
    tag(body, "abc");  // three bytes and the pad byte
  }
  tag(body, "fmt ");
  bool ext = w.format == 0xFFFE;
  // The plain fields take 2+2+4+4+2+2 = 16 bytes. The extensible form adds a 2-byte length and the
  // 22 bytes it announces, 40 in all.
  put(body, ext ? 40 : 16, 4);
  put(body, static_cast<uint32_t>(w.format), 2);
  put(body, static_cast<uint32_t>(w.channels), 2);
  put(body, static_cast<uint32_t>(w.rate), 4);
  // Bytes for one sample of every channel: 16-bit stereo gives 2 * 16 / 8 = 4, and so 176400 bytes
  // a second at 44100.
  int block = w.channels * w.bits / 8;
  put(body, static_cast<uint32_t>(w.rate * block), 4);
  put(body, static_cast<uint32_t>(block), 2);
  put(body, static_cast<uint32_t>(w.bits), 2);
  if (ext) {
    put(body, 22, 2);
    put(body, static_cast<uint32_t>(w.bits), 2);
    put(body, 0, 4);
    // The real sample format sits in the first two bytes of a 16-byte identifier; the 14 bytes
    // after it complete the field.
    put(body, static_cast<uint32_t>(w.subFormat), 2);
    const unsigned char zeros[14] = {};
    append(body, zeros, sizeof zeros);
  }
  tag(body, "data");
  put(body, static_cast<uint32_t>(w.data.size()), 4);
  append(body, w.data.data(), w.data.size());
  Bytes file;
  tag(file, "RIFF");
  // The RIFF size counts what follows it, including "WAVE", which is why that tag is already in
  // body.
  put(file, static_cast<uint32_t>(body.size()), 4);
  append(file, body.data(), body.size());
  return file;
}

void write(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes floats(std::initializer_list<float> v) {
  Bytes b;
  for (float f : v) {
    uint32_t u;
    // Copies the bit pattern, since converting the value to an integer would lose the fraction.
    std::memcpy(&u, &f, 4);
    put(b, u, 4);
  }
  return b;
}

TEST(ClipTest, MakeClipChecksItsInput) {
  struct Case {
    size_t samples;
    int rate, channels;
    bool ok;
  } cases[] = {{100, 44100, 1, true},  {100, 22050, 2, true},  {0, 44100, 1, true},
               {101, 44100, 2, false}, {100, 44100, 3, false}, {100, 0, 1, false},
               {100, 500000, 1, false}};
  // No samples at all is still a valid clip, but 101 samples cannot be split evenly over 2
  // channels. The log is new on each pass, so its count belongs to one case.
  for (auto c : cases) {
    LogCapture log;
    AudioClip clip = makeClip(std::vector<float>(c.samples, 0.1f), c.rate, c.channels, "t");
    EXPECT_EQ(clip.valid(), c.ok) << c.samples << " " << c.rate << " " << c.channels;
    EXPECT_EQ(log.lines().size(), c.ok ? 0u : 1u);
  }
  AudioClip c = makeClip(std::vector<float>(88200, 0.f), 44100, 2, "two");
  // 88200 samples over 2 channels are 44100 frames, one second at this rate.
  EXPECT_EQ(c.frames(), 44100);
  EXPECT_FLOAT_EQ(c.length(), 1.f);
  EXPECT_EQ(c.name(), "two");
}

TEST(ClipTest, MakeClipTamesWildSamples) {
  // Finite values are clamped to the range -1 to 1, but infinity becomes 0 like NaN, not 1.
  AudioClip c = makeClip({2.f, -3.f, NAN, INFINITY, 0.5f}, 44100, 1, "wild");
  EXPECT_EQ(c.samples(), (std::vector<float>{1.f, -1.f, 0.f, 0.f, 0.5f}));
}

// Expected values are the stored number over half its range. 8-bit samples are unsigned around
// 128, so 255 gives 127/128. Wider ones are signed, low byte first: 00 40 is 0x4000, and 16384 /
// 32768 = 0.5.
TEST(ClipTest, LoadsEveryPcmLayout) {
  ScratchDir dir;
  struct Case {
    const char* name;
    WavFile file;
    std::vector<float> expect;
  } cases[] = {
      {"u8", {.bits = 8, .data = {0, 128, 255}}, {-1.f, 0.f, 127 / 128.f}},
      {"s16",
       {.bits = 16, .data = {0x00, 0x80, 0x00, 0x40, 0xFF, 0x7F}},
       {-1.f, 0.5f, 32767 / 32768.f}},
      {"s24", {.bits = 24, .data = {0, 0, 0x80, 0, 0, 0x40}}, {-1.f, 0.5f}},
      {"s32", {.bits = 32, .data = {0, 0, 0, 0xC0}}, {-0.5f}},
      {"f32", {.format = 3, .bits = 32, .data = floats({0.25f, -0.75f})}, {0.25f, -0.75f}},
      {"stereo", {.channels = 2, .bits = 16, .data = {0x00, 0x40, 0x00, 0xC0}}, {0.5f, -0.5f}},
      {"extensible",
       {.format = 0xFFFE, .subFormat = 3, .bits = 32, .data = floats({0.125f})},
       {0.125f}},
      {"padded", {.bits = 16, .data = {0x00, 0x40}, .oddChunkFirst = true}, {0.5f}},
  };
  for (auto& c : cases) {
    fs::path p = dir / (std::string(c.name) + ".wav");
    write(p, wav(c.file));
    LogCapture log;
    AudioClip clip = loadWav(p);
    ASSERT_TRUE(clip.valid()) << c.name;
    EXPECT_TRUE(log.lines().empty()) << c.name;
    EXPECT_EQ(clip.name(), c.name);
    EXPECT_EQ(clip.channels(), c.file.channels) << c.name;
    EXPECT_EQ(clip.sampleRate(), 44100);
    // Stops here on a mismatch, because the loop below indexes both lists.
    ASSERT_EQ(clip.samples().size(), c.expect.size()) << c.name;
    for (size_t i = 0; i < c.expect.size(); ++i)
      EXPECT_NEAR(clip.samples()[i], c.expect[i], 1e-6f) << c.name << " sample " << i;
  }
}

TEST(ClipTest, BrokenFilesGiveAnInvalidClipAndOneLine) {
  ScratchDir dir;
  // This file is 48 bytes long. The fields overwritten below are the fmt size at 16, format at 20,
  // channels at 22, rate at 24 and bits at 34.
  Bytes good = wav({.bits = 16, .data = {0, 0, 0, 0}});
  auto with = [&](size_t at, std::initializer_list<unsigned char> bytes) {
    Bytes b = good;
    for (unsigned char x : bytes) b[at++] = x;
    return b;
  };
  // Leaves one byte of samples while the data chunk still claims four.
  Bytes truncated(good.begin(), good.end() - 3);
  Bytes dataFirst;
  tag(dataFirst, "RIFF");
  // 12 counts "WAVE", the "data" tag and its size field, so the lengths agree and the absent fmt
  // chunk is what is wrong.
  put(dataFirst, 12, 4);
  tag(dataFirst, "WAVE");
  tag(dataFirst, "data");
  put(dataFirst, 0, 4);
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
      {"truncated", truncated},
      {"huge-chunk", with(16, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"three-channels", with(22, {3, 0})},
      {"twelve-bits", with(34, {12, 0})},
      {"adpcm", with(20, {2, 0})},
      {"zero-rate", with(24, {0, 0, 0, 0})},
      {"data-before-fmt", dataFirst},
      {"header-only", Bytes(good.begin(), good.begin() + 12)},
  };
  for (auto& c : cases) {
    fs::path p = dir / (std::string(c.name) + ".wav");
    write(p, c.bytes);
    LogCapture log;
    AudioClip clip = loadWav(p);
    EXPECT_FALSE(clip.valid()) << c.name;
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.contains(p.string())) << c.name << ": " << log.lines()[0];
  }
  LogCapture log;
  EXPECT_FALSE(loadWav(dir / "missing.wav").valid());
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(ClipTest, InvalidClipPlaysNothingAndReadsEmpty) {
  AudioClip none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.frames(), 0);
  EXPECT_EQ(none.channels(), 0);
  EXPECT_EQ(none.length(), 0.f);
  EXPECT_TRUE(none.samples().empty());
  EXPECT_EQ(none.name(), "");
}

TEST(ClipTest, SavedWavLoadsBack) {
  ScratchDir dir;
  std::vector<float> s;
  // The peak of 0.9 stays inside the clamping range, so the clip holds exactly s and can be
  // compared with it later.
  for (int i = 0; i < 1000; ++i) s.push_back(std::sin(static_cast<float>(i) * 0.05f) * 0.9f);
  AudioClip clip = makeClip(s, 22050, 2, "tone");
  ASSERT_TRUE(saveWav(clip, dir / "tone.wav"));
  AudioClip back = loadWav(dir / "tone.wav");
  ASSERT_TRUE(back.valid());
  EXPECT_EQ(back.channels(), 2);
  EXPECT_EQ(back.sampleRate(), 22050);
  ASSERT_EQ(back.samples().size(), s.size());
  // Half of one 16-bit step is the largest error that rounding to the nearest value can leave;
  // cutting off the fraction could exceed it.
  for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(back.samples()[i], s[i], 0.5f / 32768) << i;

  LogCapture log;
  // Neither an invalid clip nor a folder that does not exist can be saved, and each adds one line
  // to the same log.
  EXPECT_FALSE(saveWav(AudioClip{}, dir / "none.wav"));
  EXPECT_FALSE(saveWav(clip, dir / "no-such-dir" / "x.wav"));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST(ClipTest, CopiesShareTheSamples) {
  AudioClip a = constantClip(0.5f, 0.1f);
  AudioClip b = a;
  EXPECT_EQ(a, b);
  // Equal addresses show there is one sample buffer. Equality follows that identity too: a
  // separate clip with the same contents compares unequal.
  EXPECT_EQ(&a.samples(), &b.samples());
  EXPECT_NE(a, constantClip(0.5f, 0.1f));
}

}  // namespace
}  // namespace sb::audio::testing
