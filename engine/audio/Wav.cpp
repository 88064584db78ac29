// RIFF/WAVE reading and writing. Every read is bounds-checked against the file
// size: a corrupt header, an odd chunk size or a short data chunk is reported,
// never read past.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace sb::audio {
namespace {

// Large enough for several minutes of stereo music; a bigger "sound" is a wrong file.
constexpr uintmax_t kMaxWavBytes = 256u << 20;

// Bytes are joined by hand here and in le32, so the result depends on neither the host's byte
// order nor the alignment of p.
uint32_t le16(const unsigned char* p) {
  return p[0] | (p[1] << 8);
}
uint32_t le32(const unsigned char* p) {
  // The top byte is widened to uint32_t before its shift, because 0x80 << 24 does not fit in an
  // int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Filled by readFormat. decode and sampleAt rely on the limits checked there.
struct Format {
  int tag = 0;  // 1 integer PCM, 3 float
  int channels = 0;
  int rate = 0;
  // Bytes in one frame, all channels together: 4 for 16-bit stereo.
  int blockAlign = 0;
  int bits = 0;
};

// The decoded samples, or the reason they could not be decoded.
struct Decoded {
  // Interleaved by channel, left empty when error is set.
  std::vector<float> samples;
  Format fmt;
  std::string error;
};

// Returns the reason for a refusal, or nullopt when f is usable; f may be partly filled after a
// refusal. The caller must make sure that size bytes are readable at p.
std::optional<std::string> readFormat(const unsigned char* p, uint32_t size, Format& f) {
  if (size < 16) return "fmt chunk too short";
  f.tag = static_cast<int>(le16(p));
  f.channels = static_cast<int>(le16(p + 2));
  f.rate = static_cast<int>(le32(p + 4));
  f.blockAlign = static_cast<int>(le16(p + 12));
  f.bits = static_cast<int>(le16(p + 14));
  if (f.tag == 0xFFFE) {  // extensible: the real format is the sub-format's first word
    if (size < 40) return "extensible fmt chunk too short";
    f.tag = static_cast<int>(le16(p + 24));
  }
  if (f.tag != 1 && f.tag != 3) return "unsupported encoding " + std::to_string(f.tag);
  if (f.channels != 1 && f.channels != 2)
    return std::to_string(f.channels) + " channels (1 or 2 are supported)";
  // A stored rate of 2^31 or more turns negative in the cast to int, so the lower limit refuses it
  // too.
  if (f.rate < 1000 || f.rate > 384000) return "sample rate " + std::to_string(f.rate);
  bool bitsOk =
      f.tag == 3 ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) return std::to_string(f.bits) + "-bit samples are not supported";
  // Also keeps blockAlign above zero, which decode needs because it divides by it. 24-bit stereo
  // must give 2 * 24 / 8 = 6.
  if (f.blockAlign != f.channels * f.bits / 8) return "block size does not fit the format";
  return std::nullopt;
}

float sampleAt(const unsigned char* p, const Format& f) {
  switch (f.bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
      // about 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.f;
    case 16:
      return static_cast<float>(static_cast<int16_t>(le16(p))) / 32768.f;
    case 24: {
      uint32_t u = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
      // Moves the 24-bit sign into bit 31, then shifts back to spread it: 0xFFFFFF becomes
      // 0xFFFFFF00 and then -1.
      int32_t v = static_cast<int32_t>(u << 8) >> 8;
      return static_cast<float>(v) / 8388608.f;
    }
    default:
      // Only 32-bit samples get here, so the tag decides between float and integer. Floats keep
      // their stored value, even outside -1..1.
      if (f.tag == 3) {
        uint32_t bits = le32(p);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      // Divided as a double, which holds every 32-bit integer exactly, so only the last cast
      // rounds.
      return static_cast<float>(static_cast<double>(static_cast<int32_t>(le32(p))) / 2147483648.0);
  }
}

// Walks the chunks in file order and stops at the first data chunk, so whatever follows it is
// ignored. Chunks with other tags are skipped.
Decoded decode(const std::vector<unsigned char>& b) {
  Decoded out;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    out.error = "not a RIFF/WAVE file";
    return out;
  }
  bool haveFmt = false;
  size_t pos = 12;
  // Adding to pos, not subtracting from the size, matters here: the pad byte of an odd last chunk
  // can leave pos one past the end.
  while (pos + 8 <= b.size()) {
    const unsigned char* h = b.data() + pos;
    uint32_t size = le32(h + 4);
    pos += 8;
    if (size > b.size() - pos) {
      out.error = "chunk \"" + std::string(reinterpret_cast<const char*>(h), 4) + "\" is truncated";
      return out;
    }
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (auto e = readFormat(b.data() + pos, size, out.fmt)) {
        out.error = *e;
        return out;
      }
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!haveFmt) {
        out.error = "data before the fmt chunk";
        return out;
      }
      // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames,
      // and 2 bytes are left over.
      size_t frames = size / static_cast<uint32_t>(out.fmt.blockAlign);
      size_t bytesPer = static_cast<size_t>(out.fmt.bits / 8);
      out.samples.resize(frames * static_cast<size_t>(out.fmt.channels));
      const unsigned char* d = b.data() + pos;
      for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = sampleAt(d + i * bytesPer, out.fmt);
      return out;
    }
    pos += size + (size & 1u);  // chunks are padded to an even size
  }
  out.error = haveFmt ? "no data chunk" : "no fmt chunk";
  return out;
}

void put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
  // Low half first, which with put16's low byte first makes the value little-endian.
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putTag(std::vector<unsigned char>& b, const char* tag) {
  // Takes exactly four characters, so the string's terminator is not written.
  b.insert(b.end(), tag, tag + 4);
}

}  // namespace

// Every failure goes through fail, which logs the reason and returns an empty clip. On success the
// clip is named after the file without folder or extension.
AudioClip loadWav(const std::filesystem::path& path) {
  auto fail = [&](const std::string& why) {
    logLine("audio: cannot load \"" + path.string() + "\": " + why);
    return AudioClip{};
  };
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot read the file");
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxWavBytes)
    return fail("file larger than " + std::to_string(kMaxWavBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return fail("cannot read the file");
  Decoded d = decode(bytes);
  if (!d.error.empty()) return fail(d.error);
  return makeClip(std::move(d.samples), d.fmt.rate, d.fmt.channels, path.stem().string());
}

// Writes 16-bit PCM whatever format the clip was loaded from, building the whole file in memory
// first.
bool saveWav(const AudioClip& clip, const std::filesystem::path& path) {
  if (!clip) {
    logLine("audio: cannot save \"" + path.string() + "\": the clip is invalid");
    return false;
  }
  const auto& s = clip.samples();
  uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  uint32_t ch = static_cast<uint32_t>(clip.channels());
  uint32_t rate = static_cast<uint32_t>(clip.sampleRate());
  std::vector<unsigned char> b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, ch);
  put32(b, rate);
  // Bytes per second: 44100 Hz stereo gives 176400.
  put32(b, rate * ch * 2);
  put16(b, ch * 2);
  put16(b, 16);
  putTag(b, "data");
  put32(b, dataBytes);
  for (float v : s) {
    // The same scale as reading, so a saved clip loads back within half a step.
    auto q = static_cast<int16_t>(std::clamp(std::lround(v * 32768.f), -32768L, 32767L));
    put16(b, static_cast<uint16_t>(q));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out ||
      !out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()))) {
    logLine("audio: cannot save \"" + path.string() + "\": cannot write the file");
    return false;
  }
  return true;
}

}  // namespace sb::audio
