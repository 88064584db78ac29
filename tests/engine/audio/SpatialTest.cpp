// Positional sources: attenuation with distance from the listener, and panning.
#include "AudioTestSupport.h"

namespace sb::audio::testing {
namespace {

using SpatialTest = AudioTest;

// A looping constant source ahead of a listener at the origin (no pan there).
AudioSource& ahead(float distance, float blend) {
  Object o = Object::create("Engine");
  o.transform().setPosition({0, 0, distance});
  auto& s = o.add<AudioSource>();
  s.setClip(constantClip(0.5f, 10));
  s.setLoop(true);
  s.setSpatialBlend(blend);
  s.setMinDistance(1);
  s.setMaxDistance(20);
  return s;
}

TEST_F(SpatialTest, AttenuatesWithDistanceFromTheListener) {
  Object::create("Camera").add<AudioListener>();
  struct Case {
    float distance, blend, gain;
  } cases[] = {
      {0.5f, 1, 1.f},    // inside minDistance: full volume
      {1, 1, 1.f},       // at minDistance
      {2, 1, 0.5f},      // minDistance / distance
      {4, 1, 0.25f},     //
      {20, 1, 0.05f},    // at maxDistance
      {100, 1, 0.05f},   // beyond it: held at the maxDistance level
      {4, 0, 1.f},       // not positional: no attenuation
      {4, 0.5f, 0.625f}  // half positional: halfway between 1 and 0.25
  };
  for (auto c : cases) {
    auto& s = ahead(c.distance, c.blend);
    step();
    Heard h = listen(1);
    EXPECT_NEAR(h.peakOf(0), 0.5f * c.gain, 1e-5f) << c.distance << " blend " << c.blend;
    EXPECT_NEAR(h.peakOf(1), 0.5f * c.gain, 1e-5f) << c.distance << " blend " << c.blend;
    Object::destroy(s.object());
    step();
  }
}

TEST_F(SpatialTest, FollowsTheListenerAndTheSourceAsTheyMove) {
  Object cam = Object::create("Camera");
  cam.add<AudioListener>();
  auto& s = ahead(2, 1);
  step(2);
  EXPECT_NEAR(listen(1).peak(), 0.25f, 1e-5f);
  cam.transform().setPosition({0, 0, -2});  // now 4 m away
  step();
  EXPECT_NEAR(listen(1).peak(), 0.125f, 1e-5f);
  s.transform().setPosition({0, 0, -1});  // 1 m away
  step();
  EXPECT_NEAR(listen(1).peak(), 0.5f, 1e-5f);
}

TEST_F(SpatialTest, WithoutAListenerTheOriginHears) {
  ahead(4, 1);
  step(2);
  EXPECT_NEAR(listen(1).peak(), 0.125f, 1e-5f);
}

TEST_F(SpatialTest, PansTowardsTheSideTheSourceIsOn) {
  Object cam = Object::create("Camera");
  cam.add<AudioListener>();
  auto& s = ahead(0, 1);
  s.transform().setPosition({1, 0, 0});  // on the listener's right
  step(2);
  Heard right = listen(1);
  EXPECT_NEAR(right.peakOf(1), 0.5f, 1e-5f);
  EXPECT_GT(right.peakOf(0), 0.1f);  // still heard in the far ear
  EXPECT_LT(right.peakOf(0), 0.4f);

  cam.transform().setRotation(Quat::euler(0, 180, 0));  // turn round: now on the left
  step();
  Heard left = listen(1);
  EXPECT_NEAR(left.peakOf(0), right.peakOf(1), 1e-5f);
  EXPECT_NEAR(left.peakOf(1), right.peakOf(0), 1e-5f);
}

TEST_F(SpatialTest, NonPositionalSourceIsNotPanned) {
  Object::create("Camera").add<AudioListener>();
  auto& s = ahead(0, 0);
  s.transform().setPosition({50, 0, 0});
  step(2);
  Heard h = listen(1);
  EXPECT_NEAR(h.peakOf(0), 0.5f, 1e-6f);
  EXPECT_NEAR(h.peakOf(1), 0.5f, 1e-6f);
}

TEST_F(SpatialTest, DistancesAndBlendAreClamped) {
  auto& s = ahead(1, 3);
  EXPECT_EQ(s.spatialBlend(), 1.f);
  s.setMinDistance(-5);
  EXPECT_EQ(s.minDistance(), 0.01f);
  s.setMinDistance(10);
  s.setMaxDistance(2);
  EXPECT_EQ(s.maxDistance(), 10.f);
}

}  // namespace
}  // namespace sb::audio::testing
