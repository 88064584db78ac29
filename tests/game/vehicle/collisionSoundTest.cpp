// Crash sounds: the thresholds, the triangular sum over contact points, wheels
// left out, impacts summed within a window, and the "collisions" group.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/scenes/CarCompanions.h"
#include "game/vehicle/collisionSound.h"

namespace seabed::testing {
namespace {

using sb::Object;
using sb::Vec3;
namespace audio = sb::audio;

class Crash : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
    sb::engine::addSubsystem(audio::makeAudioSubsystem());
    body = Object::create("Car");
    body.transform().setRotation(sb::Quat::euler(0, 90, 0));
    body.add<sb::Rigidbody>();
    hull = &body.add<sb::BoxCollider>();
    Object w = Object::create("Wheel", body);
    wheel = &w.add<sb::WheelCollider>();
    wall = &Object::create("Wall").add<sb::BoxCollider>();
    middle = audio::synth::impact(0.4f, 1);
    great = audio::synth::impact(1, 2);
    cs = &body.add<collisionSound>();
    cs->masterMixer = effectsMixer();
    cs->middleSound = {middle};
    cs->greatSound = {great};
    sb::engine::frame(0.2f);  // created; the first window takes nothing
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }

  // A contact of `points` points between `mine` and `other` at velocity v.
  static sb::physics::Contact contact(Vec3 v, int points, sb::Collider* mine, sb::Collider* other) {
    sb::physics::Contact c;
    c.relativeVelocity = v;
    for (int i = 0; i < points; ++i)
      c.contacts.push_back(
          {{}, {}, sb::Ref<sb::Collider>(*mine), sb::Ref<sb::Collider>(*other), v});
    return c;
  }
  // Runs the next window (0.2 s later) and reads the impact.
  float window() {
    sb::engine::frame(0.2f);
    return std::stof(cs->classInfo().field("impactSpeed")->text(*cs));
  }

  Object body;
  sb::BoxCollider* hull = nullptr;
  sb::WheelCollider* wheel = nullptr;
  sb::BoxCollider* wall = nullptr;
  audio::AudioClip middle, great;
  collisionSound* cs = nullptr;
};

TEST_F(Crash, ImpactsPlayByTheirSize) {
  struct Case {
    float speed;
    int points;
    float impact;
    bool plays, isGreat;
    float volume;  // as the source plays it: no louder than 1
  };
  const Case cases[] = {
      {20, 1, 20, false, false, 0},     {100, 1, 100, false, false, 0},
      {30, 1, 30, true, false, 0.525f}, {30, 2, 90, true, false, 1},
      {30, 3, 180, true, true, 1},      {99, 1, 99, true, false, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    cs->onContactBegin(contact({c.speed, 0, 0}, c.points, hull, wall));
    EXPECT_NEAR(window(), c.impact, 1e-3f) << c.speed << " x " << c.points;
    auto src = cs->source();
    EXPECT_EQ(src->isPlaying(), c.plays) << c.impact;
    if (!c.plays) continue;
    EXPECT_EQ(src->clip() == great, c.isGreat) << c.impact;
    EXPECT_NEAR(src->volume(), c.volume, 1e-4f) << c.impact;
    EXPECT_EQ(src->output().path(), "Master/collisions");
  }
}

TEST_F(Crash, WheelsAndTheCarsOwnShapesAddNothing) {
  cs->onContactBegin(contact({50, 0, 0}, 2, wheel, wall));
  cs->onContactBegin(contact({50, 0, 0}, 2, hull, wheel));
  cs->onContactBegin(contact({50, 0, 0}, 2, hull, hull));
  EXPECT_NEAR(window(), 0, 1e-6f);
  EXPECT_FALSE(cs->source()->isPlaying());
}

TEST_F(Crash, ImpactsWithinAWindowAddUpInTheBodysAxes) {
  struct Case {
    Vec3 second;
    float impact;
  };
  for (Case c : {Case{{15, 0, 0}, 30}, Case{{-15, 0, 0}, 0}}) {
    SetUp();
    cs->onContactBegin(contact({15, 0, 0}, 1, hull, wall));
    cs->onContactBegin(contact(c.second, 1, hull, wall));
    EXPECT_NEAR(window(), c.impact, 1e-3f);
  }
  // The body is turned 90 degrees about Y: a hit along world X lies along its own
  // Z axis, so its local sum has no x.
  SetUp();
  cs->onContactBegin(contact({30, 0, 0}, 1, hull, wall));
  sb::engine::frame(0.2f);
  auto local = cs->classInfo().field("localImpactVelocity")->text(*cs);
  EXPECT_EQ(local.find("30"), local.rfind("30")) << local;
  EXPECT_EQ(local.rfind("(0", 0), 0u) << local;
}

}  // namespace
}  // namespace seabed::testing

namespace seabed::testing {
namespace {

// Each window of summed impacts closes 0.1 s after the last, shifted by up to
// 40 % either way at random, so that crashes on a long scrape do not tick at a
// fixed beat.
TEST_F(Crash, TheWindowsCloseAtRandomlyShiftedIntervals) {
  auto lastTime = [&] { return std::stof(cs->classInfo().field("lastTime")->text(*cs)); };
  constexpr float kDt = 0.005f;
  float previous = lastTime(), closedAt = -1;
  std::vector<float> gaps;
  for (int k = 0; k < 600; ++k) {
    sb::engine::frame(kDt);
    if (lastTime() == previous) continue;
    previous = lastTime();
    const float now = sb::time::time();
    if (closedAt >= 0) gaps.push_back(now - closedAt);
    closedAt = now;
  }
  ASSERT_GE(gaps.size(), 15u);
  const auto [lo, hi] = std::minmax_element(gaps.begin(), gaps.end());
  EXPECT_GE(*lo, 0.1f * 0.6f - kDt) << "a window closed sooner than the shift allows";
  EXPECT_LE(*hi, 0.1f * 1.4f + 2 * kDt) << "a window stayed open longer than the shift allows";
  EXPECT_GT(*hi - *lo, 0.03f) << "every window lasted the same: no random shift";
}

}  // namespace
}  // namespace seabed::testing
