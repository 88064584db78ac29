// The music players, both twins: creation adds the looping music (volume 0.4,
// playing on creation) and the click (volume 1, silent); start-up registers the
// player and starts the music; a click restarts the click sound.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Core.h"
#include "game/state/AudioScript.h"
#include "game/state/AudioscriptSecond.h"

namespace seabed {
namespace {

template <class Player>
class MusicPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
    sb::engine::setHeadless(true);
    sb::audio::AudioConfig config;
    config.headless = true;
    sb::engine::addSubsystem(sb::audio::makeAudioSubsystem(config));
    // The reference is static and outlasts the object it names, so one left by an earlier test
    // would break the check that it is empty before start-up.
    Player::instanceOfAudioScript.reset();
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }

  Player& make() {
    auto& p = sb::Object::create("Music").add<Player>();
    p.bgMusic = sb::audio::synth::music();
    EXPECT_TRUE(p.bgMusic.waitReady(60)) << "the music is made on a worker";
    p.buttonClick = sb::audio::synth::buttonClick();
    return p;
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) sb::engine::frame(1 / 60.f);
  }
  // The sources the player added to its object: music first, then the click.
  static std::vector<sb::Ref<sb::audio::AudioSource>> sources(Player& p) {
    std::vector<sb::Ref<sb::audio::AudioSource>> out;
    for (auto& s : sb::findAll<sb::audio::AudioSource>(true))
      if (s->object() == p.object()) out.push_back(s);
    return out;
  }
};

class PlayerNames {
 public:
  // The two class names differ only in the case of one letter, and so do the test names.
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, AudioScript> ? "AudioScript" : "Audioscript";
  }
};
using Players = ::testing::Types<AudioScript, Audioscript>;
TYPED_TEST_SUITE(MusicPlayer, Players, PlayerNames);

TYPED_TEST(MusicPlayer, MakesItsTwoSourcesAndStartsTheMusic) {
  auto& p = this->make();
  EXPECT_TRUE(TypeParam::instanceOfAudioScript.empty());
  this->frames(1);
  auto s = this->sources(p);
  ASSERT_EQ(s.size(), 2u);
  const auto& music = *s[0];
  const auto& click = *s[1];
  EXPECT_TRUE(music.loop());
  EXPECT_TRUE(music.playOnAwake());
  EXPECT_FLOAT_EQ(music.volume(), 0.4f);
  EXPECT_EQ(music.clip().name(), p.bgMusic.name());
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(click.loop());
  EXPECT_FALSE(click.playOnAwake());
  EXPECT_FLOAT_EQ(click.volume(), 1.0f);
  EXPECT_EQ(click.clip().name(), p.buttonClick.name());
  EXPECT_FALSE(click.isPlaying());
  ASSERT_FALSE(TypeParam::instanceOfAudioScript.empty());
  EXPECT_EQ(&TypeParam::instanceOfAudioScript.get(), &p);
}

TYPED_TEST(MusicPlayer, ASecondClickStartsTheSoundAgain) {
  auto& p = this->make();
  this->frames(1);
  auto click = this->sources(p)[1];
  p.playButtonClickSound();
  // Two frames of 1/60 s bring the click about 0.03 s in. The next click must set the time back at
  // once, as no frame runs before the check.
  this->frames(2);
  ASSERT_TRUE(click->isPlaying());
  float into = click->time();
  EXPECT_GT(into, 0.0f);
  p.playButtonClickSound();
  EXPECT_LT(click->time(), into);
  EXPECT_TRUE(click->isPlaying());
}

TYPED_TEST(MusicPlayer, MutedListenerKeepsTheMusicPlaying) {
  auto& p = this->make();
  this->frames(1);
  // Volume 0 silences the mix but must not stop the source, so the music is heard again once the
  // volume returns.
  sb::audio::setListenerVolume(0.0f);
  this->frames(3);
  EXPECT_TRUE(this->sources(p)[0]->isPlaying());
  EXPECT_FLOAT_EQ(sb::audio::lastMixedPeak(), 0.0f);
  sb::audio::setListenerVolume(1.0f);
  this->frames(3);
  EXPECT_GT(sb::audio::lastMixedPeak(), 0.0f);
}

TYPED_TEST(MusicPlayer, TheReferenceOutlivesItsScene) {
  auto& p = this->make();
  this->frames(1);
  sb::Object::destroy(p.object());
  this->frames(1);
  // A reference that is not empty may still name a destroyed player, so a caller has to ask
  // destroyed() as well.
  ASSERT_FALSE(TypeParam::instanceOfAudioScript.empty());
  EXPECT_TRUE(TypeParam::instanceOfAudioScript->destroyed());
}

}  // namespace
}  // namespace seabed
