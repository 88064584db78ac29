// Multisampling of the screen image: a dark box turned on a light background has
// edge pixels of colours between the two when the screen has 4 samples, and none
// (every pixel one colour or the other) with 1 (--no-msaa). The first frame of a
// camera switched on during the frame is drawn too.
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace sb::render::test {
namespace {

struct Samples {
  int samples;
  bool smooth;
};

class Multisample : public RenderTest, public ::testing::WithParamInterface<Samples> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    // The fixture's renderer, again with the samples asked for.
    renderer_ = addRenderSubsystems(
        {.headless = true, .width = kWidth, .height = kHeight, .msaa = GetParam().samples});
  }
};

// Pixels whose colour lies well between the background and the box (in every
// channel further than tol from both).
int between(const Image& img, Color bg, Color fg, float tol = 12.0f / 255) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = img.pixel(x, y);
      auto mid = [&](float v, float a, float b) {
        float lo = std::min(a, b), hi = std::max(a, b);
        return v > lo + tol && v < hi - tol;
      };
      if (mid(c.r, bg.r, fg.r) && mid(c.g, bg.g, fg.g) && mid(c.b, bg.b, fg.b)) ++n;
    }
  return n;
}

TEST_P(Multisample, EdgesOfADarkBoxOnALightGroundBlendOnlyWithSamples) {
  const Color bg(0.95f, 0.95f, 0.9f), fg(0.05f, 0.1f, 0.2f);
  makeCamera("Cam", {0, 0, -5}, bg);
  MeshRenderer& box = makeShape("Box", PrimitiveShape::Box, {0, 0, 0}, unlit(fg));
  box.object().transform().setEulerAngles({0, 0, 27});  // slanted edges
  box.object().transform().setLocalScale({1.6f, 1.6f, 1.6f});
  frame();
  Image img = readImage();
  ASSERT_FALSE(img.empty());
  EXPECT_TRUE(near(centre(), fg));
  const int blended = between(img, bg, fg);
  if (GetParam().smooth)
    EXPECT_GT(blended, 40);  // the four edges, a few hundred pixels long
  else
    EXPECT_EQ(blended, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, Multisample,
                         ::testing::Values(Samples{4, true}, Samples{1, false}),
                         [](const auto& info) {
                           return std::string(info.param.smooth ? "msaa4" : "off");
                         });

// Switches its target on at start-up, as a level controller turns the chosen car on.
class Switcher : public Component {
  SB_COMPONENT(Switcher)
 public:
  Object target;
  void onStart() override { target.setActive(true); }
};
SB_REFLECT(Switcher) {}

// A camera whose object is switched on during a frame (a level controller's
// start-up turning the chosen car on) draws that frame: it is not black.
TEST_F(RenderTest, ACameraSwitchedOnDuringTheFrameDrawsIt) {
  Camera& cam = makeCamera("Late", {0, 0, -5}, Color(0.2f, 0.6f, 0.3f));
  cam.object().setActive(false);
  engine::frame(0.02f);  // nothing to draw yet
  Object::create("Level").add<Switcher>().target = cam.object();
  frame();
  EXPECT_TRUE(near(centre(), Color(0.2f, 0.6f, 0.3f)));
}

}  // namespace
}  // namespace sb::render::test
