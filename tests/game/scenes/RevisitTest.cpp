// Going back to a gameplay scene again and again piles nothing up: what the
// scene made (the cars' gauges and dashboards, on the cars left inactive among
// them) is freed when it goes, so the second visit leaves as many render
// resources behind as the first.
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "engine/render/Render.h"
#include "game/scenes/CityScene.h"
#include "game/scenes/SeaRunScene.h"

namespace seabed {
namespace {

class Revisit : public ::testing::TestWithParam<std::string>, protected testing::SceneTest {
 protected:
  void SetUp() override {
    start({320, 180});
    sb::scenes::registerScene("gameplay under test",
                              GetParam() == "city" ? buildCityScene : buildSeaRunScene);
    sb::scenes::registerScene("nothing", [] {});
  }
  void TearDown() override { stop(); }

  // One visit: in, a few frames, out again; what is left alive after it.
  static sb::render::ResourceCounts visit() {
    sb::scenes::load("gameplay under test");
    for (int i = 0; i < 4; ++i) sb::engine::frame(1.0f / 60);
    sb::scenes::load("nothing");
    sb::engine::frame(1.0f / 60);
    return sb::render::liveResources();
  }
};

TEST_P(Revisit, LeavesNothingBehind) {
  visit();  // makes what the scenes share and keep (built-in shapes, shared materials)
  const auto first = visit();
  const auto second = visit();
  EXPECT_EQ(second.meshes, first.meshes);
  EXPECT_EQ(second.materials, first.materials);
  EXPECT_EQ(second.textures, first.textures);
  EXPECT_EQ(second.renderTextures, first.renderTextures);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Revisit, ::testing::Values("city", "searun"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace seabed
