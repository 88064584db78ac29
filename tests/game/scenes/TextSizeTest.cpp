// Nothing a player reads is drawn too small: in every registered scene, every
// shown or hidden label and button text is at least 18 dp, which is 27 px at
// 1280 x 720 (the capital letters stand about 19 px tall there).
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "SceneSweep.h"
#include "engine/ui/Ui.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/Scenes.h"

namespace seabed {
namespace {

class TextSize : public ::testing::TestWithParam<std::string>, protected testing::SceneTest {
 protected:
  void SetUp() override {
    start({1280, 720});
    registerScenes();
  }
  void TearDown() override { stop(); }
};

TEST_P(TextSize, EveryTextIsAtLeastTheSmallestSize) {
  ASSERT_TRUE(sb::scenes::loadNow(GetParam()));
  sb::engine::frame(0.001f);
  int seen = 0;
  for (sb::Object root : sb::Object::roots()) {
    for (auto& l : root.getAllInChildren<sb::ui::Label>(true)) {
      // Outside every canvas nothing is drawn (a template the scene copies from).
      auto canvas = l.object().getInParent<sb::ui::Canvas>();
      if (!canvas) continue;
      ++seen;
      EXPECT_GE(l->size * canvas->scale(), 27.0f - 1e-3f)
          << l.object().path() << " \"" << l->text << "\" at " << l->size << " dp";
    }
    for (auto& b : root.getAllInChildren<sb::ui::Button>(true)) {
      if (b->text.empty()) continue;
      ++seen;
      EXPECT_GE(b->textSize, fe::kMinTextDp) << b.object().path() << " \"" << b->text << "\"";
    }
  }
  EXPECT_GT(seen, 0) << "a scene with nothing to read";
}

INSTANTIATE_TEST_SUITE_P(Scenes, TextSize, ::testing::ValuesIn(testing::registeredScenes()),
                         testing::sceneTestName);

}  // namespace
}  // namespace seabed
