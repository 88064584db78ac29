// The synthesised game sounds: shape, level, seamless loops, and playback.
#include "engine/audio/Synth.h"

#include "AudioTestSupport.h"

namespace sb::audio::testing {
namespace {

float peakOf(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

float rmsOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.f;
}

// The largest jump between neighbouring frames of one channel, counting the
// jump from the last frame back to the first when `wrap` is set.
float largestStep(const AudioClip& c, int channel, bool wrap) {
  const auto& s = c.samples();
  size_t ch = static_cast<size_t>(c.channels()), n = static_cast<size_t>(c.frames());
  float m = 0;
  for (size_t i = 0; i + 1 < n; ++i)
    m = std::max(m, std::abs(s[(i + 1) * ch + static_cast<size_t>(channel)] -
                             s[i * ch + static_cast<size_t>(channel)]));
  if (wrap)
    m = std::max(m, std::abs(s[static_cast<size_t>(channel)] -
                             s[(n - 1) * ch + static_cast<size_t>(channel)]));
  return m;
}

// The music is made on a worker: the tests wait for it.
AudioClip readyMusic() {
  AudioClip m = synth::music();
  EXPECT_TRUE(m.waitReady(60));
  return m;
}

TEST(SynthTest, EverySoundHasItsShapeAndLevel) {
  struct Case {
    const char* name;
    AudioClip clip;
    int channels;
    float minLength, maxLength;
  } cases[] = {
      {"music", readyMusic(), 2, 16, 16},
      {"click", synth::buttonClick(), 1, 0.03f, 0.1f},
      {"engine", synth::engineLoop(), 1, 0.5f, 0.5f},
      {"impact", synth::impact(0.5f, 0), 1, 0.2f, 2},
      {"skid", synth::skidLoop(), 1, 1, 1},
      {"turbine", synth::turbineLoop(), 1, 1, 1},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(c.clip.valid()) << c.name;
    EXPECT_EQ(c.clip.sampleRate(), synth::kRate) << c.name;
    EXPECT_EQ(c.clip.channels(), c.channels) << c.name;
    EXPECT_GE(c.clip.length(), c.minLength - 1e-4f) << c.name;
    EXPECT_LE(c.clip.length(), c.maxLength + 1e-4f) << c.name;
    float peak = peakOf(c.clip.samples());
    EXPECT_GT(peak, 0.3f) << c.name;
    EXPECT_LE(peak, 1.f) << c.name;
    EXPECT_GT(rmsOf(c.clip.samples()), 0.02f) << c.name;
  }
}

TEST(SynthTest, LoopsHaveNoSeam) {
  // Going round the loop may jump no further than the sound already does
  // between neighbouring frames.
  struct Case {
    const char* name;
    AudioClip clip;
  } cases[] = {{"music", readyMusic()},
               {"engine", synth::engineLoop()},
               {"skid", synth::skidLoop()},
               {"turbine", synth::turbineLoop()}};
  for (auto& c : cases)
    for (int ch = 0; ch < c.clip.channels(); ++ch) {
      const auto& s = c.clip.samples();
      size_t n = static_cast<size_t>(c.clip.frames()), k = static_cast<size_t>(c.clip.channels());
      float seam = std::abs(s[static_cast<size_t>(ch)] - s[(n - 1) * k + static_cast<size_t>(ch)]);
      EXPECT_LE(seam, largestStep(c.clip, ch, false)) << c.name << " channel " << ch;
    }
}

TEST(SynthTest, MusicIsHeardInEveryBar) {
  AudioClip m = readyMusic();
  size_t bar = static_cast<size_t>(2 * synth::kRate) * 2;  // interleaved samples per bar
  for (size_t b = 0; b < 8; ++b)
    EXPECT_GT(rmsOf(m.samples(), b * bar, (b + 1) * bar), 0.05f) << "bar " << b;
  // The two channels differ: the voices are spread across the stereo field.
  const auto& s = m.samples();
  double diff = 0;
  for (size_t i = 0; i < s.size(); i += 2) diff += std::abs(s[i] - s[i + 1]);
  EXPECT_GT(diff / static_cast<double>(m.frames()), 0.005);
}

TEST(SynthTest, ClickIsShortAndDiesAway) {
  AudioClip c = synth::buttonClick();
  const auto& s = c.samples();
  size_t n = s.size();
  EXPECT_GT(rmsOf(s, 0, n / 4), 10 * rmsOf(s, 3 * n / 4, n));
  EXPECT_LT(std::abs(s.back()), 0.01f);
}

TEST(SynthTest, StrongerImpactsAreLongerAndLouder) {
  AudioClip soft = synth::impact(0.1f, 0), hard = synth::impact(1.f, 0);
  EXPECT_GT(hard.length(), soft.length());
  EXPECT_GT(peakOf(hard.samples()), peakOf(soft.samples()));
  // It decays: the last tenth is far quieter than the first.
  for (const AudioClip* c : {&soft, &hard}) {
    size_t n = c->samples().size();
    EXPECT_GT(rmsOf(c->samples(), 0, n / 10), 20 * rmsOf(c->samples(), 9 * n / 10, n));
  }
}

TEST(SynthTest, ImpactVariantsDifferAndRepeat) {
  AudioClip a = synth::impact(0.6f, 1), b = synth::impact(0.6f, 2);
  EXPECT_NE(a.samples(), b.samples());
  EXPECT_EQ(synth::impact(0.6f, 1), a);                     // made once, then shared
  EXPECT_EQ(synth::impact(0.601f, 1), a);                   // a hundredth is the finest step
  EXPECT_EQ(synth::impact(7.f, 3), synth::impact(1.f, 3));  // strength clamped
  EXPECT_EQ(synth::engineLoop(), synth::engineLoop());
}

TEST(SynthTest, EngineLoopRisesWithPitch) {
  // Count zero crossings heard in one frame: doubling the pitch doubles them.
  auto crossings = [](float pitch) {
    engine::reset();
    engine::addSubsystem(makeAudioSubsystem({.headless = true}));
    Object o = Object::create("Engine");
    auto& s = o.add<AudioSource>();
    s.setClip(synth::engineLoop());
    s.setLoop(true);
    s.setPitch(pitch);
    engine::frame(kDt);
    captureBegin();
    for (int i = 0; i < 30; ++i) engine::frame(kDt);
    auto h = captureEnd();
    int n = 0;
    for (size_t i = 2; i < h.size(); i += 2) n += (h[i - 2] < 0) != (h[i] < 0);
    engine::reset();
    return n;
  };
  int low = crossings(1), high = crossings(2);
  EXPECT_GT(low, 0);
  EXPECT_NEAR(static_cast<double>(high) / low, 2.0, 0.25);
}

}  // namespace
}  // namespace sb::audio::testing
