// Helpers for the audio tests: a fresh engine with the silent output, simple
// test clips and a way to hear what a run of frames mixed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

namespace sb::audio::testing {

inline constexpr float kDt = 1 / 60.f;
inline constexpr int kFramesPerStep = 735;  // 44100 / 60

// Every sample `level`: a clip whose mix level is easy to predict.
inline AudioClip constantClip(float level, float seconds, int channels = 1) {
  auto n = static_cast<size_t>(seconds * 44100) * static_cast<size_t>(channels);
  return makeClip(std::vector<float>(n, level), 44100, channels, "constant");
}

// Rises from 0 to nearly 1 over its length: where the output sits tells where
// in the clip playback is.
inline AudioClip rampClip(float seconds) {
  auto n = static_cast<size_t>(seconds * 44100);
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<float>(i) / static_cast<float>(n);
  return makeClip(std::move(s), 44100, 1, "ramp");
}

struct Heard {
  std::vector<float> samples;  // interleaved stereo
  float peak() const {
    float p = 0;
    for (float v : samples) p = std::max(p, std::abs(v));
    return p;
  }
  float peakOf(int channel) const {
    float p = 0;
    for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += 2)
      p = std::max(p, std::abs(samples[i]));
    return p;
  }
  size_t frames() const { return samples.size() / 2; }
  float left(size_t frame) const { return samples[2 * frame]; }
  float right(size_t frame) const { return samples[2 * frame + 1]; }
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    engine::setHeadless(true);
    engine::addSubsystem(makeAudioSubsystem({.headless = true}));
  }
  void TearDown() override { engine::reset(); }

  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::frame(kDt);
  }
  // Runs frames and returns what they mixed.
  static Heard listen(int frames) {
    captureBegin();
    step(frames);
    return {captureEnd()};
  }

  // A source on a new object, created by one frame (played on creation unless
  // playOnAwake is off).
  static AudioSource& makeSource(AudioClip clip, bool loop = false, bool playOnAwake = true,
                                 Vec3 at = {}) {
    Object o = Object::create("Speaker");
    o.transform().setPosition(at);
    auto& s = o.add<AudioSource>();
    s.setClip(std::move(clip));
    s.setLoop(loop);
    s.setPlayOnAwake(playOnAwake);
    step();
    return s;
  }
};

}  // namespace sb::audio::testing
