// The background music. Every note is written into the loop buffer modulo its
// length, so the tails of the last bar ring on into the first and the loop has
// no seam.
#include <unistd.h>
#include <array>
#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

#include "engine/audio/Dsp.h"
#include "engine/audio/Synth.h"

namespace sb::audio::synth {
namespace {

constexpr double kBeat = 0.5;  // 120 beats per minute
constexpr int kBars = 8;
constexpr double kBar = 4 * kBeat;
constexpr int64_t kFrames = static_cast<int64_t>(kBars * kBar * kRate);

struct Stereo {
  std::vector<float> l, r;
  Stereo() : l(static_cast<size_t>(kFrames)), r(static_cast<size_t>(kFrames)) {}
  void add(int64_t i, float v, float pan) {  // pan -1 left .. 1 right
    auto k = static_cast<size_t>(((i % kFrames) + kFrames) % kFrames);
    l[k] += v * (pan > 0 ? 1 - pan : 1);
    r[k] += v * (pan < 0 ? 1 + pan : 1);
  }
};

int64_t frameAt(double seconds) {
  return static_cast<int64_t>(seconds * kRate);
}

// I-V-vi-IV twice: C G Am F | C G F G. Triads as MIDI notes around middle C.
constexpr std::array<std::array<int, 3>, kBars> kChords{{{60, 64, 67},
                                                         {59, 62, 67},
                                                         {60, 64, 69},
                                                         {60, 65, 69},
                                                         {60, 64, 67},
                                                         {59, 62, 67},
                                                         {60, 65, 69},
                                                         {59, 62, 67}}};
constexpr std::array<int, kBars> kRoots{36, 43, 45, 41, 36, 43, 41, 43};

struct Note {
  int midi;
  int eighths;
};
// One phrase per bar; each bar adds up to eight eighths.
const std::vector<std::vector<Note>> kMelody{
    {{76, 2}, {79, 1}, {76, 1}, {74, 2}, {72, 2}},
    {{74, 3}, {71, 1}, {74, 2}, {79, 2}},
    {{72, 2}, {76, 1}, {81, 1}, {79, 4}},
    {{77, 2}, {76, 2}, {72, 2}, {69, 2}},
    {{76, 1}, {79, 1}, {84, 2}, {83, 1}, {79, 1}, {76, 2}},
    {{74, 2}, {79, 2}, {83, 3}, {81, 1}},
    {{81, 2}, {79, 1}, {77, 1}, {76, 2}, {72, 2}},
    {{74, 4}, {71, 2}, {67, 2}},
};

// Soft pad: two detuned band-limited saws per note, low-passed, slow attack.
void pad(Stereo& out, int midi, double start, double length) {
  double hz = dsp::midiToHz(midi);
  const double release = 0.5;
  int64_t n = frameAt(length + 4 * release);
  for (int voice = 0; voice < 2; ++voice) {
    double f = hz * (voice ? 1.004 : 0.996);
    double phase = voice * 0.37, dt = f / kRate;
    dsp::Svf lp(1400, 0.9, kRate);
    float pan = voice ? 0.45f : -0.45f;
    for (int64_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      float saw = static_cast<float>(2 * phase - 1) - dsp::polyBlep(phase, dt);
      phase += dt;
      if (phase >= 1) phase -= 1;
      float v = lp.lowpass(saw) * dsp::envelope(t, 0.35, length, release);
      out.add(frameAt(start) + i, v * 0.05f, pan);
    }
  }
}

// Plucked bass: sine with a touch of second harmonic, fast decay, light drive.
void bass(Stereo& out, int midi, double start, double length) {
  double hz = dsp::midiToHz(midi);
  int64_t n = frameAt(length + 0.3);
  for (int64_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double ph = dsp::kTwoPi * hz * t;
    float tone = static_cast<float>(std::sin(ph) + 0.3 * std::sin(2 * ph));
    float env = dsp::envelope(t, 0.005, 0.0, 0.35) * dsp::envelope(t, 0.0, length, 0.05);
    out.add(frameAt(start) + i, std::tanh(1.5f * tone) * env * 0.22f, 0.f);
  }
}

// Mallet: a sine with a quickly fading, slightly inharmonic overtone.
void mallet(Stereo& out, int midi, double start, double length, float level, float pan) {
  double hz = dsp::midiToHz(midi);
  int64_t n = frameAt(length + 0.8);
  for (int64_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double ph = dsp::kTwoPi * hz * t;
    float body = static_cast<float>(std::sin(ph + 0.4 * std::sin(ph) * std::exp(-t * 12)));
    float shine = static_cast<float>(std::sin(ph * 3.01) * std::exp(-t * 18) * 0.25);
    float env = dsp::envelope(t, 0.004, 0.0, 0.45) * dsp::envelope(t, 0.0, length, 0.12);
    out.add(frameAt(start) + i, (body + shine) * env * level, pan);
  }
}

void kick(Stereo& out, double start) {
  int64_t n = frameAt(0.3);
  double phase = 0;
  for (int64_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    phase += dsp::kTwoPi * (45 + 80 * std::exp(-t * 30)) / kRate;
    out.add(frameAt(start) + i, static_cast<float>(std::sin(phase) * std::exp(-t * 14)) * 0.3f, 0);
  }
}

void hat(Stereo& out, double start, dsp::Rng& rng, float level) {
  int64_t n = frameAt(0.05);
  dsp::Svf hp(6000, 0.7, kRate);
  for (int64_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    float v = hp.highpass(rng.bipolar()) * static_cast<float>(std::exp(-t * 90));
    out.add(frameAt(start) + i, v * level, 0.25f);
  }
}

// Raise when the instruments above or the mix below change: with the tune's
// notes and tempo it names the cached loop.
constexpr uint64_t kSoundVersion = 1;

// The loop, interleaved; nothing when told to stop half way.
std::vector<float> render(const std::atomic<bool>& stop) {
  Stereo out;
  dsp::Rng rng(1207);
  for (int bar = 0; bar < kBars; ++bar) {
    if (stop) return {};
    double t0 = bar * kBar;
    for (int note : kChords[static_cast<size_t>(bar)]) pad(out, note, t0, kBar * 0.95);
    // Bass: root, root, fifth, root on the beats, the last one an octave up.
    int root = kRoots[static_cast<size_t>(bar)];
    const std::array<int, 4> line{root, root, root + 7, root + 12};
    for (int b = 0; b < 4; ++b)
      bass(out, line[static_cast<size_t>(b)], t0 + b * kBeat, kBeat * 0.8);
    // Melody with a quiet echo three eighths later, on the other side.
    double t = t0;
    for (const Note& n : kMelody[static_cast<size_t>(bar)]) {
      double len = n.eighths * kBeat / 2;
      mallet(out, n.midi, t, len * 0.9, 0.16f, -0.15f);
      mallet(out, n.midi, t + 3 * kBeat / 2, len * 0.9, 0.05f, 0.5f);
      t += len;
    }
    // Arpeggio of the chord in sixteenths, second half only.
    if (bar >= 4) {
      const auto& ch = kChords[static_cast<size_t>(bar)];
      for (int s = 0; s < 16; ++s) {
        static constexpr std::array<int, 4> order{0, 1, 2, 1};
        int note = ch[static_cast<size_t>(order[static_cast<size_t>(s % 4)])] + 12;
        mallet(out, note, t0 + s * kBeat / 4, kBeat / 8, 0.045f, 0.35f);
      }
    }
    for (int b = 0; b < 4; b += 2) kick(out, t0 + b * kBeat);
    for (int e = 0; e < 8; ++e) hat(out, t0 + e * kBeat / 2, rng, (e % 2) ? 0.05f : 0.025f);
  }
  std::vector<float> interleaved(static_cast<size_t>(2 * kFrames));
  for (size_t i = 0; i < static_cast<size_t>(kFrames); ++i) {
    interleaved[2 * i] = std::tanh(out.l[i]);
    interleaved[2 * i + 1] = std::tanh(out.r[i]);
  }
  dsp::normalize(interleaved, 0.8f);
  return interleaved;
}

// ---- The cache: synthesising the loop takes most of a second, reading it back
// a few milliseconds. The file name carries a hash of what makes the loop (its
// tempo, length, chords, bass and melody, the sound version), so a changed loop
// never plays a stale one, while a rebuild or a new install of the same loop
// reads the one kept.

namespace fs = std::filesystem;
constexpr char kMagic[8] = {'S', 'B', 'M', 'U', 'S', 'I', 'C', '1'};

uint64_t musicKey() {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&](int64_t v) {
    for (int i = 0; i < 8; ++i)
      h = (h ^ ((static_cast<uint64_t>(v) >> (8 * i)) & 0xff)) * 1099511628211ull;
  };
  mix(static_cast<int64_t>(kSoundVersion));
  mix(kRate);
  mix(kFrames);
  mix(static_cast<int64_t>(kBeat * 1e6));
  mix(kBars);
  for (const auto& chord : kChords)
    for (int n : chord) mix(n);
  for (int r : kRoots) mix(r);
  for (const auto& bar : kMelody) {
    mix(-1);
    for (const Note& n : bar) {
      mix(n.midi);
      mix(n.eighths);
    }
  }
  return h;
}

fs::path cacheFile() {
  fs::path dir;
  if (const char* d = std::getenv("SEABED_CACHE_DIR"); d && *d)
    dir = d;
  else if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x)
    dir = fs::path(x) / "seabed";
  else if (const char* h = std::getenv("HOME"); h && *h)
    dir = fs::path(h) / ".cache" / "seabed";
  else
    return {};
  const uint64_t stamp = musicKey();
  char name[40];
  std::snprintf(name, sizeof name, "music-%016llx.pcm", static_cast<unsigned long long>(stamp));
  return dir / name;
}

std::optional<std::vector<float>> readCache(const fs::path& file) {
  // Only a file: opening a pipe left in its place would wait for good.
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  char magic[8];
  int64_t frames = 0;
  if (!in.read(magic, 8) || std::memcmp(magic, kMagic, 8) != 0 ||
      !in.read(reinterpret_cast<char*>(&frames), sizeof frames) || frames != kFrames)
    return std::nullopt;
  std::vector<float> v(static_cast<size_t>(2 * kFrames));
  if (!in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size() * 4)) ||
      in.peek() != std::char_traits<char>::eof())
    return std::nullopt;
  return v;
}

// Written to a file of its own, then renamed: two games starting at once never
// read half a file. Older loops in the folder go.
void writeCache(const fs::path& file, const std::vector<float>& v) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  for (const auto& e : fs::directory_iterator(file.parent_path(), ec))
    if (e.path().filename().string().rfind("music-", 0) == 0 && e.path() != file)
      fs::remove(e.path(), ec);
  fs::path tmp = file;
  tmp += "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    int64_t frames = kFrames;
    out.write(kMagic, 8);
    out.write(reinterpret_cast<const char*>(&frames), sizeof frames);
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * 4));
    if (!out) {
      logLine("audio: cannot keep the music in " + file.parent_path().string() +
              "; it is made afresh at every start");
      out.close();
      fs::remove(tmp, ec);
      return;
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) fs::remove(tmp, ec);
}

// Runs on the clip's worker.
std::vector<float> cachedOrRendered(const std::atomic<bool>& stop) {
  fs::path file = cacheFile();
  if (!file.empty())
    if (auto v = readCache(file)) return std::move(*v);
  std::vector<float> v = render(stop);
  if (!file.empty() && !v.empty()) writeCache(file, v);
  return v;
}

}  // namespace

AudioClip music() {
  // Made on a worker: the title shows at once and the music starts when it is in
  // (it feeds nothing the game simulates, so runs repeat exactly all the same).
  static std::once_flag once;
  static AudioClip clip;
  std::call_once(once, [] { clip = makeClipLater(kFrames, kRate, 2, "music", cachedOrRendered); });
  return clip;
}

}  // namespace sb::audio::synth
