// The output: how much the silent output mixes, --mute, and the device fallback.
#include <cmath>
#include <cstdlib>

#include "AudioTestSupport.h"

namespace sb::audio::testing {
namespace {

using OutputTest = AudioTest;

// Steps the engine by fixed frame times and checks how many sample frames the audio output
// produces and how far the voices advance. The fixture has already installed a silent output, so
// tests that need other settings usually reset the engine and add their own subsystem.
// makeSource() runs one frame itself, which is why many expected counts are one higher than the
// steps written in the test.
TEST_F(OutputTest, MixesExactlyTheFramesOfTheFrameTime) {
  struct Case {
    float dt;
    int frames;
    uint64_t expect;
  } cases[] = {{1 / 60.f, 600, 441000}, {1 / 30.f, 10, 14700}, {0.0137f, 100, 60417}, {0, 5, 0}};
  for (auto c : cases) {
    // Called again to start each case from a count of zero. At 0.0137 s a frame is 604.17 samples
    // long, so dropping the fraction each time would give 60400, not 60417.
    SetUp();
    for (int i = 0; i < c.frames; ++i) engine::frame(c.dt);
    EXPECT_EQ(mixedFrames(), c.expect) << c.dt;
  }
}

TEST_F(OutputTest, ConfiguredSampleRateIsUsed) {
  engine::reset();
  engine::addSubsystem(makeAudioSubsystem({.headless = true, .sampleRate = 22050}));
  EXPECT_EQ(outputSampleRate(), 22050);
  // A one-second 44.1 kHz clip still takes one second.
  auto& s = makeSource(constantClip(0.5f, 1), false);
  // With the frame run by makeSource this makes 59 of the 60 that the clip lasts; the next step
  // ends it.
  step(58);
  EXPECT_TRUE(s.isPlaying());
  step();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(mixedFrames(), 22050u);  // 367.5 frames per frame on average, none lost
}

TEST_F(OutputTest, BadSampleRateFallsBackWithOneLine) {
  engine::reset();
  LogCapture log;
  engine::addSubsystem(makeAudioSubsystem({.headless = true, .sampleRate = 3}));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(outputSampleRate(), 44100);
}

TEST_F(OutputTest, MutedOutputStillMixesAndKeepsTheVolume) {
  engine::reset();
  engine::addSubsystem(makeAudioSubsystem({.headless = false, .mute = true}));
  EXPECT_FALSE(deviceOpen());
  setListenerVolume(0.5f);
  makeSource(constantClip(0.5f, 10), true);
  // Muting silences the device, not the captured mix: 0.5 from the clip times 0.5 from the
  // listener.
  EXPECT_NEAR(listen(1).peak(), 0.25f, 1e-6f);
  EXPECT_EQ(listenerVolume(), 0.5f);
  EXPECT_NEAR(lastMixedPeak(), 0.25f, 1e-6f);
  // For a constant signal the RMS equals the peak.
  EXPECT_NEAR(lastMixedRms(), 0.25f, 1e-6f);
}

// Muted, nothing is mixed but every voice moves on as if it were: a one-shot ends
// on the frame it would, a loop goes round, and the frames are counted.
TEST_F(OutputTest, MutedOutputMovesVoicesOnWithoutMixing) {
  uint64_t mixedWhenHeard = 0;
  // The audible run goes first, because its frame count is what the muted run must match.
  for (bool mute : {false, true}) {
    engine::reset();
    engine::addSubsystem(makeAudioSubsystem({.headless = true, .mute = mute}));
    auto& once = makeSource(constantClip(0.5f, 1), false);
    auto& loop = makeSource(constantClip(0.5f, 0.25f), true);
    step(57);
    EXPECT_TRUE(once.isPlaying()) << mute;
    // The loop has had its creation frame and 57 more, and 58/60 s wraps round to about 0.217 s in
    // a clip of 0.25 s.
    EXPECT_NEAR(loop.time(), std::fmod(58 / 60.f, 0.25f), 1e-3f) << mute;
    EXPECT_NEAR(lastMixedPeak(), mute ? 0.f : 1.f, 1e-6f) << mute;  // two voices of 0.5
    step(2);
    EXPECT_FALSE(once.isPlaying()) << mute;
    EXPECT_TRUE(loop.isPlaying()) << mute;
    if (!mute) mixedWhenHeard = mixedFrames();
    EXPECT_EQ(mixedFrames(), mixedWhenHeard) << mute;
  }
  // Rules out two equal counts that are merely too small: 61 frames of 735 make 44835.
  EXPECT_GT(mixedWhenHeard, 44100u);
}

TEST_F(OutputTest, DeviceThatCannotOpenFallsBackToSilentMixing) {
  engine::reset();
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  // The driver is chosen while the subsystem is added, so the variable is set just for this call
  // and does not reach later tests.
  engine::addSubsystem(makeAudioSubsystem({.headless = false}));
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(log.count("audio:"), 1u);
  EXPECT_FALSE(deviceOpen());
  makeSource(constantClip(0.5f, 10), true);
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-6f);
  EXPECT_EQ(mixedFrames(), 2u * kFramesPerStep);
}

TEST_F(OutputTest, NewestSubsystemAloneMixes) {
  auto& s = makeSource(constantClip(0.5f, 1), false);
  engine::addSubsystem(makeAudioSubsystem({.headless = true}));
  step(30);
  EXPECT_EQ(mixedFrames(), 30u * kFramesPerStep);
  // One frame passed under the first subsystem and 30 under the second, while the count above
  // starts anew with the second.
  EXPECT_NEAR(s.time(), 31 / 60.f, 1e-4f);  // advanced once per frame, not twice
}

TEST_F(OutputTest, NewSubsystemResetsListenerVolumeAndMeasurements) {
  makeSource(constantClip(0.5f, 10), true);
  setListenerVolume(0);
  // The capture is started on the old output; replacing that output must drop it.
  captureBegin();
  engine::addSubsystem(makeAudioSubsystem({.headless = true}));
  EXPECT_EQ(listenerVolume(), 1.f);
  EXPECT_EQ(mixedFrames(), 0u);
  EXPECT_EQ(lastMixedPeak(), 0.f);
  EXPECT_TRUE(captureEnd().empty());
}

TEST_F(OutputTest, SoundsPlayOnWhileTheGameIsFrozen) {
  auto& s = makeSource(constantClip(0.5f, 10), true);
  time::setTimeScale(0);
  float before = s.time();
  EXPECT_NEAR(listen(6).peak(), 0.5f, 1e-6f);
  // Playback follows the real frame time, not the scaled one: 6 frames of 1/60 s are 0.1 s.
  EXPECT_NEAR(s.time() - before, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace sb::audio::testing
