// Tyre marks in the gameplay scenes: every wheel lays them on the ground-mark
// layer, which the cars' cameras show and the water's mirror leaves out.
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "engine/render/Render.h"
#include "game/scenery/WaterMirrorReflection.h"
#include "game/scenes/CityScene.h"
#include "game/scenes/Layers.h"
#include "game/scenes/SeaRunScene.h"
#include "game/vehicle/skidMarks.h"

namespace seabed {
namespace {

class MarkLayer : public ::testing::TestWithParam<std::string>, protected testing::SceneTest {
 protected:
  void SetUp() override { start({320, 180}); }
  void TearDown() override { stop(); }
};

TEST_P(MarkLayer, ShowsToTheCamerasAndNotInTheWater) {
  if (GetParam() == "city")
    buildCityScene();
  else
    buildSeaRunScene();
  sb::engine::frame(1.0f / 60);
  constexpr uint32_t bit = 1u << layers::kGroundMarks;
  const auto wheels = sb::findAll<skidMarks>(true);
  ASSERT_GE(wheels.size(), 4u);
  for (const auto& w : wheels) EXPECT_EQ(w->markLayer, layers::kGroundMarks);
  const auto mirrors = sb::findAll<WaterMirrorReflection>(true);
  ASSERT_FALSE(mirrors.empty());
  for (const auto& m : mirrors) EXPECT_EQ(m->m_ReflectLayers & bit, 0u);
  int viewers = 0;
  for (const auto& cam : sb::findAll<sb::render::Camera>(true))
    if (!cam->targetTexture.valid()) {  // the ones that draw the screen
      ++viewers;
      EXPECT_NE(cam->cullingMask & bit, 0u) << cam->object().name();
    }
  EXPECT_GT(viewers, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MarkLayer, ::testing::Values("city", "searun"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace seabed
