// Playback of audio sources through the silent output.
#include <atomic>
#include <chrono>
#include <thread>

#include "AudioTestSupport.h"

namespace sb::audio::testing {
namespace {

using SourceTest = AudioTest;

TEST_F(SourceTest, ListenerVolumeZeroSilencesWhileSourcesKeepPlaying) {
  auto& s = makeSource(constantClip(0.5f, 10), /*loop=*/true);
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-6f);

  setListenerVolume(0);
  // Read only after the volume is 0, so the difference at the end covers just the silent stretch.
  float before = s.time();
  Heard h = listen(30);
  // Silence is still mixed: a muted output yields as many sample frames as an audible one, so a
  // capture keeps its length.
  EXPECT_EQ(h.frames(), 30u * kFramesPerStep);
  EXPECT_EQ(h.peak(), 0.f);
  EXPECT_EQ(lastMixedPeak(), 0.f);
  EXPECT_TRUE(s.isPlaying());
  // 30 steps of 1/60 s each are 0.5 s of the clip.
  EXPECT_NEAR(s.time() - before, 0.5f, 1e-4f);  // it went on playing unheard

  setListenerVolume(1);
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-6f);
}

TEST_F(SourceTest, ListenerVolumeIsClampedAndScalesTheOutput) {
  makeSource(constantClip(0.5f, 10), true);
  struct Case {
    float set, reads;
  } cases[] = {{0.5f, 0.5f}, {2.f, 1.f}, {-1.f, 0.f}, {NAN, 0.f}};
  // 2 reads back as 1, while both -1 and NAN read back as 0, so a bad number can never reach the
  // mix. Listening follows directly, with no step between: unlike a source's own volume, this one
  // does not glide.
  for (auto c : cases) {
    setListenerVolume(c.set);
    EXPECT_EQ(listenerVolume(), c.reads) << c.set;
    EXPECT_NEAR(listen(1).peak(), 0.5f * c.reads, 1e-6f) << c.set;
  }
}

TEST_F(SourceTest, ListenerVolumeLastsAcrossSceneLoads) {
  scenes::registerScene("a", [] {});
  scenes::registerScene("b", [] {});
  scenes::loadNow("a");
  setListenerVolume(0);
  scenes::load("b");
  // load() leaves the change of scene to a coming frame, unlike loadNow(), so frames must run
  // before the new scene is the active one.
  step(2);
  EXPECT_EQ(scenes::activeName(), "b");
  EXPECT_EQ(listenerVolume(), 0.f);
}

TEST_F(SourceTest, PitchScalesHowLongAClipPlays) {
  // A one-second clip lasts 60 frames at pitch 1, 30 at pitch 2, 120 at pitch 0.5.
  struct Case {
    float pitch;
    int frames;
  } cases[] = {{1.f, 60}, {2.f, 30}, {0.5f, 120}};
  for (auto c : cases) {
    // Made without play on awake, so that the pitch is in place before the first sample is played.
    auto& s = makeSource(constantClip(0.5f, 1), false, false);
    s.setPitch(c.pitch);
    s.play();
    // One frame short of the end. At pitch 2, 29 steps cover 29 * 2 / 60 = 0.967 s of the
    // one-second clip, and the 30th reaches 1 s and ends it.
    step(c.frames - 1);
    EXPECT_TRUE(s.isPlaying()) << c.pitch;
    step();
    EXPECT_FALSE(s.isPlaying()) << c.pitch;
    EXPECT_EQ(listen(1).peak(), 0.f) << c.pitch;
    Object::destroy(s.object());
  }
}

TEST_F(SourceTest, PitchIsClampedAndZeroHoldsSilently) {
  auto& s = makeSource(constantClip(0.5f, 1), true, false);
  s.setPitch(50);
  EXPECT_EQ(s.pitch(), kMaxPitch);
  s.setPitch(-2);
  EXPECT_EQ(s.pitch(), 0.f);
  s.play();
  // At pitch 0 the source counts as playing but its position stays at 0. The clip is a constant
  // 0.5, so a peak of 0 shows that a held source adds silence, not its current sample over and
  // over.
  Heard h = listen(10);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.f);
  EXPECT_EQ(h.peak(), 0.f);
}

TEST_F(SourceTest, LoopingSourceKeepsPlayingAndAOneShotStops) {
  auto& looped = makeSource(rampClip(0.25f), true);
  auto& once = makeSource(rampClip(0.25f), false);
  step(60);  // four lengths of the clip
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_FALSE(once.isPlaying());
  EXPECT_LT(looped.time(), 0.25f);
  // The loop is heard all the way round: the ramp's top comes back each time.
  Heard h = listen(15);
  // 15 steps are 0.25 s, exactly one length of the clip, so the capture contains the ramp's top
  // wherever in the loop it began.
  EXPECT_GT(h.peak(), 0.98f);
  looped.stop();
  EXPECT_FALSE(looped.isPlaying());
  EXPECT_EQ(listen(1).peak(), 0.f);
}

TEST_F(SourceTest, PlayingAgainRestartsFromTheStart) {
  auto& s = makeSource(rampClip(2), false);
  step(30);
  // 31 frames and not 30, because the source is already one frame in when makeSource returns.
  EXPECT_NEAR(s.time(), 31 / 60.f, 1e-4f);
  Heard before = listen(1);
  // The position is 31/60 = 0.517 s, where a two-second ramp stands at about 0.258.
  EXPECT_GT(before.left(0), 0.25f);  // half a second into a two-second ramp

  s.play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.f);
  Heard after = listen(1);
  EXPECT_EQ(after.left(0), 0.f);  // the first sample of the clip
  // The ramp climbs by 1/88200 per sample frame, two seconds at 44100 Hz. Checking the last sample
  // of the step as well as the first shows that the clip runs on from its start at normal speed.
  EXPECT_NEAR(after.left(kFramesPerStep - 1), (kFramesPerStep - 1) / 88200.f, 1e-6f);
  EXPECT_NEAR(s.time(), 1 / 60.f, 1e-4f);
}

TEST_F(SourceTest, VolumeAboveOneIsClampedToOne) {
  auto& s = makeSource(constantClip(0.5f, 10), true);
  struct Case {
    float set, reads;
  } cases[] = {{0.25f, 0.25f}, {1.275f, 1.f}, {1.4f, 1.f}, {-0.3f, 0.f}, {NAN, 0.f}};
  for (auto c : cases) {
    s.setVolume(c.set);
    EXPECT_EQ(s.volume(), c.reads) << c.set;
    // The step keeps the glide out of the capture. When -0.3 follows 1.4 the gain falls from 1 to
    // 0, and listening at once would still catch a peak near 0.5.
    step();  // lets the gain glide to its new value
    EXPECT_NEAR(listen(1).peak(), 0.5f * c.reads, 1e-6f) << c.set;
  }
}

TEST_F(SourceTest, VolumeSetThroughTheRegisteredFieldIsClampedToo) {
  auto& s = makeSource(constantClip(0.5f, 10), true);
  const FieldInfo* f = s.classInfo().field("volume");
  ASSERT_NE(f, nullptr);
  // The value arrives as text. Too large a number is still accepted, so set() returns true, and
  // the clamp shows only in what volume() reads afterwards.
  ASSERT_TRUE(f->set(s, -1, "3"));
  EXPECT_EQ(s.volume(), 1.f);
  step();
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-6f);
}

TEST_F(SourceTest, MutedSourceKeepsPlayingUnheard) {
  auto& s = makeSource(constantClip(0.5f, 10), true);
  s.setMute(true);
  // Muting needs a frame to take full effect, as a volume change does. The position is read after
  // it, so that only the six captured frames count: 6/60 = 0.1 s.
  step();
  float before = s.time();
  EXPECT_EQ(listen(6).peak(), 0.f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time() - before, 0.1f, 1e-4f);
  s.setMute(false);
  step();
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-6f);
}

TEST_F(SourceTest, PlayOnAwakeDecidesWhetherCreationPlays) {
  auto& on = makeSource(constantClip(0.5f, 1), false, true);
  auto& off = makeSource(constantClip(0.5f, 1), false, false);
  EXPECT_TRUE(on.isPlaying());
  EXPECT_FALSE(off.isPlaying());
}

TEST_F(SourceTest, PlayBeforeCreationStartsWhenCreated) {
  Object o = Object::create("Speaker");
  auto& s = o.add<AudioSource>();
  s.setPlayOnAwake(false);
  s.setClip(constantClip(0.5f, 1));
  // No frame has run since the source was added, so it is not created yet. The request is kept,
  // isPlaying() is true at once, and the very next frame is audible.
  s.play();  // in the same hook that added it, as a player component does
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-6f);
  // Creation with play on awake switched off must not cancel the earlier play().
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(SourceTest, DisablingOrDestroyingStops) {
  auto& a = makeSource(constantClip(0.5f, 10), true);
  a.setEnabled(false);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(listen(1).peak(), 0.f);
  a.setEnabled(true);  // switched on again: plays on awake again, from the start
  EXPECT_TRUE(a.isPlaying());
  EXPECT_NEAR(a.time(), 0.f, 1e-6f);

  Object::destroy(a.object());
  // Destruction is carried out by the end of a frame, so one has to pass. The reference a must not
  // be used after this.
  step();
  EXPECT_EQ(listen(1).peak(), 0.f);

  auto& b = makeSource(constantClip(0.5f, 10), true);
  // Switching off the object stops its sources just as disabling the component does.
  b.object().setActive(false);
  EXPECT_FALSE(b.isPlaying());
  EXPECT_EQ(listen(1).peak(), 0.f);
}

TEST_F(SourceTest, PlayOnADisabledSourceLogsOneLineAndPlaysNothing) {
  auto& s = makeSource(constantClip(0.5f, 1), false, false);
  s.setEnabled(false);
  // Capture begins after the source is disabled, so the single line counted comes from play()
  // itself.
  LogCapture log;
  s.play();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("Speaker"));
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(listen(1).peak(), 0.f);
}

TEST_F(SourceTest, InvalidOrChangedClipPlaysNothing) {
  auto& s = makeSource(AudioClip{}, false, false);
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(listen(1).peak(), 0.f);

  s.setClip(constantClip(0.5f, 1));
  s.play();
  // Setting a clip does not start it, so play() is needed again. Both clips are non-zero, so a
  // peak of 0 rules out the old one and the new one alike.
  s.setClip(constantClip(0.25f, 1));  // another clip stops the old one
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(listen(1).peak(), 0.f);
}

TEST_F(SourceTest, SourcesAddUpAndTheOutputIsLimited) {
  makeSource(constantClip(0.25f, 10), true);
  makeSource(constantClip(0.5f, 10), true);
  EXPECT_NEAR(listen(1).peak(), 0.75f, 1e-6f);
  makeSource(constantClip(0.5f, 10), true);
  // 0.25 + 0.5 + 0.5 = 1.25, which the output holds at exactly 1.
  EXPECT_EQ(listen(1).peak(), 1.f);
}

TEST_F(SourceTest, StereoClipKeepsItsChannels) {
  std::vector<float> lr;
  for (int i = 0; i < 44100; ++i) lr.insert(lr.end(), {0.5f, -0.25f});
  makeSource(makeClip(lr, 44100, 2, "lr"), true);
  // Different levels with opposite signs would expose swapped channels as well as a mono mix,
  // which would give 0.125 on both sides.
  Heard h = listen(1);
  EXPECT_NEAR(h.left(100), 0.5f, 1e-6f);
  EXPECT_NEAR(h.right(100), -0.25f, 1e-6f);
}

TEST_F(SourceTest, ClipAtAnotherRateIsResampled) {
  // 22050 Hz: one second of it still lasts one second.
  auto& s = makeSource(makeClip(std::vector<float>(22050, 0.5f), 22050, 1, "low"), false);
  // With the frame already played by makeSource this makes 59, one short of a second. Played
  // without resampling, 22050 frames would be over after half a second.
  step(58);
  EXPECT_TRUE(s.isPlaying());
  step();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(SourceTest, RegisteredFieldsAndOperations) {
  auto& s = makeSource(constantClip(0.5f, 1), false, false);
  const ClassInfo& ci = s.classInfo();
  for (const char* name : {"clip", "loop", "volume", "pitch", "mute", "spatialBlend", "playOnAwake",
                           "minDistance", "maxDistance", "output", "isPlaying"})
    EXPECT_NE(ci.field(name), nullptr) << name;
  EXPECT_EQ(ci.field("clip")->text(s), "constant");
  // isPlaying can be read as a field but not written; playback is changed through the Play and
  // Stop operations.
  EXPECT_FALSE(ci.field("isPlaying")->set(s, -1, "true"));
  EXPECT_TRUE(s.call("Play"));
  EXPECT_EQ(ci.field("isPlaying")->text(s), "true");
  EXPECT_TRUE(s.call("Stop"));
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(SourceTest, CopiedSourceHasItsOwnPlayback) {
  auto& s = makeSource(constantClip(0.5f, 10), true, false);
  s.play();
  // Copied while the original is playing. Play on awake is off, so a copy that plays could only
  // have taken over the original's playback.
  Object copy = Object::instantiate(s.object());
  step();
  auto c = copy.get<AudioSource>();
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->isPlaying());
  c->play();
  // If the two shared one playback, this would silence the copy too. If it failed to stop the
  // original, the peak below would be 1 and not 0.5.
  s.stop();
  EXPECT_TRUE(c->isPlaying());
  step();
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-6f);
}

TEST_F(SourceTest, SameRunGivesTheSameSamples) {
  auto run = [this] {
    // Each run gets a fresh engine, so nothing carries over from the first to the second. The
    // fixture's own SetUp and TearDown still run around both, so they have to bear being repeated.
    SetUp();
    auto& s = makeSource(rampClip(0.3f), true);
    // An uneven pitch puts the playing position between the clip's samples, so the arithmetic of
    // resampling is compared too.
    s.setPitch(1.37f);
    s.setVolume(0.8f);
    Heard h = listen(20);
    TearDown();
    return h.samples;
  };
  auto a = run();
  auto b = run();
  ASSERT_EQ(a.size(), 20u * 2 * kFramesPerStep);
  // Exact equality, with no tolerance: the mix must be repeatable to the last bit.
  EXPECT_EQ(a, b);
}

// A clip whose samples a worker is still making plays nothing, and a source told
// to play it starts from its first frame once they are in, not part way through.
TEST_F(SourceTest, AClipMadeLaterPlaysFromItsStartOnceItIsIn) {
  std::atomic<bool> go{false};
  const int64_t frames = 44100;
  AudioClip later = makeClipLater(frames, 44100, 1, "later", [&](const std::atomic<bool>& stop) {
    while (!go && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<float> s(static_cast<size_t>(frames));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i) / static_cast<float>(frames);
    return s;
  });
  ASSERT_TRUE(later.valid());
  EXPECT_FALSE(later.ready());
  EXPECT_TRUE(later.samples().empty());
  EXPECT_NEAR(later.length(), 1.0f, 1e-4f) << "its length is known at once";
  auto& src = makeSource(later, true);
  EXPECT_EQ(listen(20).peak(), 0.f) << "nothing heard before the samples are in";
  EXPECT_EQ(src.time(), 0.f) << "and the source waits at the start";
  go = true;
  ASSERT_TRUE(later.waitReady());
  Heard h = listen(1);
  ASSERT_GT(h.frames(), 0u);
  EXPECT_LT(h.left(0), 0.01f) << "it starts from its first frame (the ramp's bottom)";
  EXPECT_GT(h.peak(), 0.0f);
  EXPECT_GT(src.time(), 0.f);
}

// Samples of the wrong length leave the clip silent, with one line.
TEST_F(SourceTest, AClipMadeLaterWithTheWrongLengthStaysSilent) {
  LogCapture log;
  AudioClip bad = makeClipLater(100, 44100, 2, "short", [](const std::atomic<bool>&) {
    return std::vector<float>(150, 0.5f);
  });
  EXPECT_FALSE(bad.waitReady(0.5));
  EXPECT_TRUE(log.contains("audio: clip \"short\" was made with 150 samples, not 200"));
  auto& src = makeSource(bad, true);
  EXPECT_EQ(listen(5).peak(), 0.f);
  (void)src;
}

}  // namespace
}  // namespace sb::audio::testing
