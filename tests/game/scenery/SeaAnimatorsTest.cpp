// The small animators of the sea: caustic frames, the water's scrolling, the clouds
// over "God" and the free camera.
#include "SceneryFixture.h"
#include "game/scenery/AnimatedProjector.h"
#include "game/scenery/FreeCam.h"
#include "game/scenery/ScrollUVWater.h"
#include "game/scenery/SurroundClouds.h"

namespace seabed::testing {
namespace {

using sb::Vec3;
namespace render = sb::render;

// Runs the sea's animators for known spans of game time and compares the result with values worked
// out by hand. Each test adds the component to a new object, steps frames and reads back a
// texture, an offset or a transform. The caustics get frames of 1/300 s, ten to a picture, so that
// no picture is skipped. The free camera is driven by input fed before the frame that should use
// it, and since mouse movement is the difference between two frames, a starting position goes in
// first.
TEST_F(SceneryTest, CausticsPlayFourFramesAt30PerSecondAndLoop) {
  sb::Object o = sb::Object::create("Caustics");
  auto& p = o.add<render::Projector>();
  p.material = render::Material::create("Projector");
  auto& a = o.add<AnimatedProjector>();
  std::vector<render::TextureHandle> tex;
  for (int i = 0; i < 4; ++i) {
    tex.push_back(render::createTexture(2, 2, sb::Color(0.2f * static_cast<float>(i), 0, 0)));
    a.frames.push_back(tex.back());
  }
  // Finds the projector's current texture among the four by its handle, or gives -1 if it shows
  // none of them.
  auto shown = [&] {
    render::TextureHandle t = p.material.texture("_ShadowTex");
    for (int i = 0; i < 4; ++i)
      if (tex[static_cast<size_t>(i)] == t) return i;
    return -1;
  };
  constexpr float kDt = 1.0f / 300;
  frame(kDt);  // starts: frame 0 at once
  EXPECT_EQ(shown(), 0);
  // Holds a picture's number when it changes. 0.2 s at 30 a second makes six changes, so seven
  // entries, which takes the loop past the step from 3 back to 0.
  std::vector<int> seen;
  float t = 0;
  for (int i = 0; i < 60; ++i) {  // 0.2 s
    frame(kDt);
    t += kDt;
    if (seen.empty() || seen.back() != shown()) seen.push_back(shown());
  }
  // 1/30 s a frame: 0 1 2 3 0 1 2 over 0.2 s.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));

  sb::time::setTimeScale(0);
  int frozen = shown();
  // 30 frames are 0.1 s, three pictures on if time ran. As three is not a multiple of four, the
  // loop could not hide the movement.
  for (int i = 0; i < 30; ++i) frame(kDt);
  EXPECT_EQ(shown(), frozen);
}

TEST_F(SceneryTest, WaterScrollsByItsRateInGameTime) {
  sb::Object o = water();
  auto& s = o.add<ScrollUVWater>();
  s.AnimatRate = {0.1f, 0};
  frames(50);  // one second
  auto rend = o.get<render::Renderer>();
  EXPECT_NEAR(rend->material().textureOffset("_MainTex").x, 0.1f, 1e-4f);
  EXPECT_NEAR(rend->material().textureOffset("_MainTex").y, 0, 1e-6f);
  EXPECT_FALSE(rend->material() == waterMat) << "its own copy, not the shared water";
  sb::time::setTimeScale(0);
  // Another second of running time would have brought the offset to 0.2.
  frames(50);
  EXPECT_NEAR(s.offset().x, 0.1f, 1e-4f);
}

TEST_F(SceneryTest, CloudsFollowGodAcrossButNeverUpOrDown) {
  sb::Object clouds = sb::Object::create("Clouds");
  clouds.transform().setPosition({0, 120, 0});
  clouds.add<SurroundClouds>();
  frame();  // no "God" yet: they stay
  EXPECT_TRUE(nearVec(clouds.transform().position(), {0, 120, 0}));
  // The clouds were already running when this object appeared, so they have to look for it again
  // after a failed search. Its x and z are taken over while the height stays their own 120.
  sb::Object god = sb::Object::create("God");
  god.transform().setPosition({5, 2, 7});
  frame();
  EXPECT_TRUE(nearVec(clouds.transform().position(), {5, 120, 7}));
  god.transform().setPosition({-30, -9, 44});
  frame();
  EXPECT_TRUE(nearVec(clouds.transform().position(), {-30, 120, 44}));
}

class FreeCamTest : public SceneryTest {
 protected:
  FreeCam& cam() {
    sb::Object o = sb::Object::create("Cam");
    return o.add<FreeCam>();
  }
};

TEST_F(FreeCamTest, PitchStopsAtEightyDegrees) {
  auto& c = cam();
  frame();
  sb::input::setScreenSize({100, 100});
  sb::input::feedMouseButton(1, true);
  sb::input::feedMousePosition({50, 50});
  // Takes in (50, 50) as the starting point, so that the next move counts as 250 pixels.
  frame();
  // "Mouse Y" of 25 a frame (two and a half screens times ten), twice: 50 in all.
  for (float y : {300.0f, 550.0f}) {
    sb::input::feedMousePosition({50, y});
    frame();
  }
  // The pitch grows by twice the mouse movement, so 50 would give 100 and is held at 80.
  EXPECT_FLOAT_EQ(c.pitchInput(), 80);
  // Looking up is a negative x angle, which may be read back as 280. deltaAngle treats 280 and -80
  // as equal.
  EXPECT_NEAR(sb::deltaAngle(c.transform().localEulerAngles().x, -80), 0, 1e-3f);
}

TEST_F(FreeCamTest, TurnsOnlyWhileTheRightButtonIsHeld) {
  auto& c = cam();
  sb::input::setScreenSize({100, 100});
  sb::input::feedMousePosition({50, 50});
  frame();
  sb::input::feedMousePosition({60, 70});
  frame();
  EXPECT_TRUE(nearVec(c.transform().localEulerAngles(), {0, 0, 0}));
  sb::input::feedMouseButton(1, true);
  // From (60, 70) this is 10 pixels right and 20 down on a screen of 100, times ten. Doubled, that
  // is a yaw of 2 and a pitch of -4, and the pitch is applied with its sign turned, as x = 4.
  sb::input::feedMousePosition({70, 50});  // "Mouse X" 1, "Mouse Y" -2
  frame();
  EXPECT_FLOAT_EQ(c.pitchInput(), -4);
  EXPECT_NEAR(sb::deltaAngle(c.transform().localEulerAngles().y, 2), 0, 1e-3f);
  EXPECT_NEAR(sb::deltaAngle(c.transform().localEulerAngles().x, 4), 0, 1e-3f);
}

struct FlyCase {
  const char* name;
  const char* axis;
  bool shift;
  Vec3 after;  // after one second, the camera turned 90 degrees right
};
class Fly : public FreeCamTest, public ::testing::WithParamInterface<FlyCase> {};

TEST_P(Fly, MovesAlongItsOwnAxesAtItsSpeed) {
  auto& c = cam();
  // Turned this way, forward is +X and right is -Z, so movement along world axes instead of the
  // camera's own would end in the wrong place.
  c.transform().setLocalEulerAngles({0, 90, 0});
  frame();
  sb::input::feedAxis(GetParam().axis, 1);
  if (GetParam().shift) sb::input::feedKey("left shift", true);
  // 50 frames of 0.02 s are one second, so the expected distances are the speeds: 3 a second, or
  // 45 with shift.
  frames(50);
  EXPECT_TRUE(nearVec(c.transform().position(), GetParam().after, 1e-3f));
}
INSTANTIATE_TEST_SUITE_P(Axes, Fly,
                         ::testing::Values(FlyCase{"forward", "Vertical", false, {3, 0, 0}},
                                           FlyCase{"forward_fast", "Vertical", true, {45, 0, 0}},
                                           FlyCase{
                                               "sideways_fast", "Horizontal", true, {0, 0, -45}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace seabed::testing
