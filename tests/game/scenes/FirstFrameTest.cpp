// The first frame of a level shows the course: the gameplay scenes turn the
// chosen car (and its camera) on at start-up, and that frame is drawn with it,
// not black between the loading overlay and the course.
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "engine/render/Render.h"
#include "game/scenes/CityScene.h"
#include "game/scenes/SeaRunScene.h"

namespace seabed {
namespace {

class FirstFrame : public ::testing::TestWithParam<std::string>, protected testing::SceneTest {
 protected:
  void SetUp() override {
    start({320, 180});
    sb::render::addRenderSubsystems({.headless = true, .width = 320, .height = 180, .msaa = 1});
    if (!sb::render::available()) GTEST_SKIP() << "no headless GL ES 3.0 context on this machine";
  }
  void TearDown() override { stop(); }
};

TEST_P(FirstFrame, IsNotBlack) {
  if (GetParam() == "city")
    buildCityScene();
  else
    buildSeaRunScene();
  sb::engine::frame(1.0f / 60);
  const sb::render::Image img = sb::render::readImage();
  ASSERT_FALSE(img.empty());
  // The upper middle of the screen, between the heads-up display's corners: sky
  // and sea, never black.
  int lit = 0, all = 0;
  for (int y = img.height / 2; y < img.height * 3 / 4; ++y)
    for (int x = img.width / 4; x < img.width * 3 / 4; ++x) {
      sb::Color c = img.pixel(x, y);
      ++all;
      if (c.r + c.g + c.b > 0.3f) ++lit;
    }
  EXPECT_GT(lit, all * 9 / 10) << lit << " of " << all << " pixels lit";
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstFrame, ::testing::Values("city", "searun"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace seabed
