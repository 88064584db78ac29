// Dynamic resolution: how the render scale follows the frame time (fed frame times,
// no clock), and what a frame drawn below full scale looks like: the 3D image
// stretched over the whole screen, the UI drawn over it at full size. Also the
// frame's counters and the statistics box.
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderCore.h"

namespace sb::render::test {
namespace {

// The scale after `frames` frames of `ms` each, from `s`.
float after(ScaleState& s, int frames, double ms, DynamicResolution d = {.targetFps = 30}) {
  for (int i = 0; i < frames; ++i) stepRenderScale(s, ms, d);
  return s.scale;
}

TEST(RenderScale, FollowsTheFrameTimeWithinItsBounds) {
  struct Case {
    const char* name;
    double ms;        // every frame
    float from;       // the scale before
    float low, high;  // where it ends up after 400 frames
  };
  const std::vector<Case> cases = {
      {"twice too slow: down to the floor", 66, 1, 0.5f, 0.5f},
      {"on target: it holds", 33, 0.8f, 0.8f, 0.8f},
      {"a little fast: still within the band, it holds", 28, 0.7f, 0.7f, 0.7f},
      {"fast: back to full scale", 10, 0.5f, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScaleState s;
    s.scale = c.from;
    const float got = after(s, 400, c.ms);
    EXPECT_GE(got, c.low - 1e-4f);
    EXPECT_LE(got, c.high + 1e-4f);
  }
}

// A machine whose frame costs a fixed part and a part that goes with the pixels:
// the scale settles where the frame meets the target, and stays there.
TEST(RenderScale, SettlesWhereTheFrameMeetsTheTargetAndStays) {
  struct Machine {
    const char* name;
    double fixed, perPixels;  // ms, and ms at full scale
    float low, high;
  };
  const std::vector<Machine> machines = {
      {"slow", 10, 50, 0.55f, 0.75f},  // 60 ms at full scale
      {"fast", 5, 15, 1, 1},           // 20 ms at full scale: no need to scale
  };
  for (const auto& m : machines) {
    SCOPED_TRACE(m.name);
    ScaleState s;
    auto frameMs = [&] { return m.fixed + m.perPixels * s.scale * s.scale; };
    for (int i = 0; i < 600; ++i) stepRenderScale(s, frameMs(), {.targetFps = 30});
    const float settled = s.scale;
    EXPECT_GE(settled, m.low);
    EXPECT_LE(settled, m.high);
    for (int i = 0; i < 600; ++i) stepRenderScale(s, frameMs(), {.targetFps = 30});
    EXPECT_EQ(s.scale, settled) << "no pumping once settled";
  }
}

TEST(RenderScale, MovesInSmallStepsAFewFramesApart) {
  ScaleState s;
  std::vector<float> seen{s.scale};
  int changes = 0, frame = 0, lastChange = -100;
  for (; frame < 200; ++frame) {
    const float before = s.scale;
    stepRenderScale(s, 70, {.targetFps = 30, .floor = 0.25f});
    if (s.scale == before) continue;
    EXPECT_LE(before - s.scale, 0.15f + 1e-4f) << "at most three steps at once";
    EXPECT_GE(frame - lastChange, 19) << "changes settle before the next";
    lastChange = frame;
    ++changes;
  }
  EXPECT_GE(changes, 3);
  EXPECT_NEAR(s.scale, 0.25f, 1e-4f) << "down to the floor it was given";
  // Frame times that wander either side of the target make it hold, not pump.
  ScaleState held;
  held.scale = 0.7f;
  for (int i = 0; i < 600; ++i) stepRenderScale(held, i % 2 ? 30 : 35, {.targetFps = 30});
  EXPECT_NEAR(held.scale, 0.7f, 1e-4f);
}

TEST(RenderScale, OffLeavesTheScaleAlone) {
  ScaleState s;
  s.scale = 0.6f;
  EXPECT_NEAR(after(s, 300, 200, {.targetFps = 0}), 0.6f, 1e-4f);
  EXPECT_GT(s.frameMs, 100) << "the frame time is still taken";
}

class ScaledFrame : public RenderTest {};

// Draws into the UI from its onGui, as the widgets do.
class UiDrawer : public Component {
  SB_COMPONENT(UiDrawer)
 public:
  std::function<void()> draw;
  void onGui() override {
    if (draw) draw();
  }
};
SB_REFLECT(UiDrawer) {}

// A red quad over the whole view, under a camera drawing to the screen, and a
// 1-pixel white line in the UI.
TEST_F(ScaledFrame, TheImageFillsTheScreenAndTheUiStaysSharp) {
  makeCamera("Main", {0, 0, 0}, Color(0, 0, 1));
  makeShape("Quad", PrimitiveShape::Quad, {0, 0, 5}, unlit(Color(1, 0, 0)));
  Object::create("Ui").add<UiDrawer>().draw = [] {
    drawRect({41, 0, 1, static_cast<float>(kHeight)}, Color::white());
  };
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    setRenderScale(scale);
    frame();
    EXPECT_NEAR(renderScale(), scale, 1e-4f);
    EXPECT_TRUE(near(readPixel(kWidth / 2 + 3, kHeight / 2 + 3), Color(1, 0, 0)))
        << "the middle shows the quad";
    EXPECT_TRUE(near(readPixel(3, 3), Color(0, 0, 1))) << "the corner the background";
    EXPECT_TRUE(near(readPixel(kWidth - 2, kHeight - 2), Color(0, 0, 1)))
        << "up to the far corner: the image covers the screen";
    EXPECT_TRUE(near(readPixel(41, 10), Color::white())) << "the UI line itself";
    EXPECT_TRUE(near(readPixel(40, 10), Color(0, 0, 1))) << "a sharp UI line, not stretched";
    EXPECT_TRUE(near(readPixel(42, 10), Color(0, 0, 1)));
  }
}

TEST_F(ScaledFrame, CountsDrawsAndTrianglesOfTheCamerasAndOfTheUi) {
  makeCamera("Main", {0, 0, 0}, Color(0, 0, 1));
  makeShape("Quad", PrimitiveShape::Quad, {-1, 0, 5}, unlit(Color(1, 0, 0)));
  makeShape("Box", PrimitiveShape::Box, {1, 0, 5}, unlit(Color(0, 1, 0)));
  Object::create("Ui").add<UiDrawer>().draw = [] { drawRect({1, 1, 5, 5}, Color::white()); };
  frame();
  const FrameStats& s = lastFrameStats();
  ASSERT_EQ(s.cameras.size(), 1u);
  EXPECT_EQ(s.cameras[0].drawCalls, 2);
  EXPECT_EQ(s.cameras[0].triangles, 2 + 12) << "a quad and a box";
  EXPECT_EQ(s.triangles, 14);
  EXPECT_EQ(s.uiDrawCalls, 1);
  EXPECT_EQ(s.uiTriangles, 2) << "one rectangle";
  EXPECT_EQ(s.allDrawCalls(), s.drawCalls + 1);
}

TEST_F(ScaledFrame, TheStatisticsBoxIsOffUntilAskedFor) {
  makeCamera("Main", {0, 0, 0}, Color(0, 0, 1));
  frame();
  frame();
  EXPECT_EQ(overlayTextCount("render scale"), 0);
  setStatsOverlay(true);
  frame();
  EXPECT_EQ(overlayTextCount("render scale 1.00"), 1);
  EXPECT_EQ(overlayTextCount("Main"), 1) << "each camera has its line";
  EXPECT_EQ(overlayTextCount("fps"), 1);
  setStatsOverlay(false);
  frame();
  EXPECT_EQ(overlayTextCount("render scale"), 0);
}

}  // namespace
}  // namespace sb::render::test
