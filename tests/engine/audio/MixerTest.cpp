// Mixer groups: lookup by name or path, and their volumes on the sources routed to them.
#include "AudioTestSupport.h"

namespace sb::audio::testing {
namespace {

using MixerTest = AudioTest;

// Builds a tree of five groups and checks lookup in it and the volume a source gets through it.
// The members are initialised in the order they are declared, so mixer must come first and sfx
// before the two groups placed under it. The lookup tests compare paths. The volume tests route
// looping clips of constant level through groups, where the peak heard is simply the level times
// the volumes on the way up.
struct Mix {
  AudioMixer mixer = AudioMixer::create("Master");
  MixerGroup sfx = mixer.addGroup("SFX");
  MixerGroup music = mixer.addGroup("Music");
  MixerGroup collisions = mixer.addGroup("collisions", sfx);
  MixerGroup engine = mixer.addGroup("engine", sfx);
};

TEST_F(MixerTest, FindsGroupsByNameOrPathSuffix) {
  Mix m;
  EXPECT_EQ(m.collisions.path(), "Master/SFX/collisions");
  struct Case {
    const char* query;
    std::string found;  // path, "" for none
  } cases[] = {
      {"collisions", "Master/SFX/collisions"},
      {"SFX/collisions", "Master/SFX/collisions"},
      {"Master/SFX/collisions", "Master/SFX/collisions"},
      {"Master", "Master"},
      {"SFX", "Master/SFX"},
      {"isions", ""},            // not a whole name
      {"Collisions", ""},        // names are exact
      {"Music/collisions", ""},  // not under Music
      {"", ""},
  };
  // A failed lookup gives an empty group whose path reads "", so misses go through the same
  // comparison as hits.
  for (auto& c : cases) EXPECT_EQ(m.mixer.findGroup(c.query).path(), c.found) << c.query;
}

TEST_F(MixerTest, FirstMatchIsInTreeOrder) {
  AudioMixer mixer = AudioMixer::create();
  MixerGroup a = mixer.addGroup("A");
  MixerGroup b = mixer.addGroup("B");
  mixer.addGroup("hits", b);
  mixer.addGroup("hits", a);  // added later, but A comes before B
  // Both children match by name. The order of their parents decides, not the order in which they
  // were added.
  auto all = mixer.findMatchingGroups("hits");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].path(), "Master/A/hits");
  EXPECT_EQ(all[1].path(), "Master/B/hits");
  EXPECT_EQ(mixer.findGroup("hits"), all[0]);
}

// The slash separates names in a path, so a name cannot contain one. "stray" is a good name,
// refused because its parent belongs to another mixer.
TEST_F(MixerTest, BadGroupsAreRefusedWithOneLine) {
  Mix m;
  AudioMixer other = AudioMixer::create("Other");
  struct Case {
    std::string name;
    MixerGroup parent;
  } cases[] = {{"", {}}, {"a/b", {}}, {"stray", other.root()}};
  for (auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(m.mixer.addGroup(c.name, c.parent)) << c.name;
    EXPECT_EQ(log.lines().size(), 1u) << c.name;
  }
  // Master, SFX, Music, collisions and engine: no refused group was left in the tree.
  EXPECT_EQ(m.mixer.groups().size(), 5u);
  EXPECT_FALSE(AudioMixer().findGroup("SFX"));
}

TEST_F(MixerTest, GroupVolumesMultiplyDownTheTree) {
  Mix m;
  auto& s = makeSource(constantClip(0.8f, 10), true);
  s.setOutput(m.mixer.findGroup("collisions"));
  EXPECT_EQ(s.output(), m.collisions);
  EXPECT_EQ(s.classInfo().field("output")->text(s), "Master/SFX/collisions");

  struct Case {
    float master, sfx, collisions, heard;
  } cases[] = {
      {1, 1, 1, 0.8f},          {1, 1, 0.5f, 0.4f}, {1, 0.5f, 0.5f, 0.2f},
      {0.5f, 0.5f, 0.5f, 0.1f}, {1, 3, 1, 0.8f},  // a group volume above 1 is clamped
  };
  for (auto c : cases) {
    m.mixer.root().setVolume(c.master);
    m.sfx.setVolume(c.sfx);
    m.collisions.setVolume(c.collisions);
    // The new volumes get one frame to take effect. peak() keeps the loudest sample, so a
    // remainder of a louder case would spoil the measurement. With volumes 1, 0.5 and 0.5 the clip
    // is heard at 0.8 * 0.25 = 0.2.
    step();
    EXPECT_NEAR(listen(1).peak(), c.heard, 1e-6f)
        << c.master << " " << c.sfx << " " << c.collisions;
  }
}

TEST_F(MixerTest, MutedGroupSilencesOnlyItsBranch) {
  Mix m;
  auto& hit = makeSource(constantClip(0.25f, 10), true);
  auto& tune = makeSource(constantClip(0.5f, 10), true);
  hit.setOutput(m.collisions);
  tune.setOutput(m.music);
  m.sfx.setMuted(true);
  // The effective volume includes the groups above, so muting SFX brings collisions to 0 although
  // its own volume is unchanged.
  EXPECT_EQ(m.collisions.effectiveVolume(), 0.f);
  step();
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-6f);
  EXPECT_TRUE(hit.isPlaying());
  m.sfx.setMuted(false);
  step();
  // The muted source kept playing, so both are heard again at once: 0.25 + 0.5.
  EXPECT_NEAR(listen(1).peak(), 0.75f, 1e-6f);
}

TEST_F(MixerTest, GroupOutlivesItsMixerHandleWhileASourceUsesIt) {
  auto& s = makeSource(constantClip(0.5f, 10), true);
  {
    Mix m;
    m.collisions.setVolume(0.5f);
    // The source's output becomes the only handle left once the block ends, and it has to keep the
    // group and its volume of 0.5 alive.
    s.setOutput(m.collisions);
  }
  step();
  EXPECT_NEAR(listen(1).peak(), 0.25f, 1e-6f);
  s.setOutput({});  // straight to the listener
  step();
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace sb::audio::testing
