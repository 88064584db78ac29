// Every scene the game registers (the build list and the extra ones, whatever
// they are by the time this runs) is built, runs a few frames and has every shown,
// interactable button pressed in turn, the scene built afresh before each press.
// Any error line fails: a hook's null reference or index error, an operation that
// does not exist, a button wired to nothing, a scene that is not there. The few
// errors a scene means to raise are declared below.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/app/App.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Click.h"
#include "game/scenes/Scenes.h"
#include "tests/game/scenes/SceneSweep.h"
#include "tests/support/EngineFixture.h"

namespace seabed {
namespace {

constexpr float kDt = 1 / 20.f;
constexpr int kSettle = 3;      // frames after a build before pressing
constexpr int kAfterPress = 4;  // frames after a press: posted work, a load, the next scene

// Errors a scene raises by design: (scene, button path) -> the text such error
// lines of that press carry. Whether they come can hang on class-wide instances an
// earlier scene of the same process set (they are never cleared), so they are
// allowed, not required.
const std::map<std::pair<std::string, std::string>, std::string> kDeclared = {
    // The showroom view trails the car the last showroom showed; a run that starts
    // in the level has had no showroom, so each of its frames ends there.
    {{"searun", "GameCanvas/Cam3"}, "null reference in SmoothFollow2.onFrame"},
};

class EveryButton : public ::testing::TestWithParam<std::string> {
 protected:
  void TearDown() override { sb::testing::endEngine(); }

  // A fresh run (engine, ad SDK, store, time scale, sound, steering flags: nothing
  // carried over from the press before) with the scene built and settled.
  static void build(const std::string& scene) {
    sb::testing::freshEngine();
    sb::app::Flags f;
    f.headless = true;
    f.mute = true;
    f.width = 320;
    f.height = 180;
    sb::app::startSubsystems(f);
    registerScenes();
    ASSERT_TRUE(sb::scenes::loadNow(scene));
    frames(kSettle);
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) {
      sb::engine::frame(kDt);
      sb::ads::waitIdle();
    }
  }
  // The scene's buttons a player could see and press, in the order they were made.
  static std::vector<sb::Ref<sb::ui::Button>> pressable() {
    std::vector<sb::Ref<sb::ui::Button>> out;
    for (const auto& c : sb::allComponents()) {
      auto* b = dynamic_cast<sb::ui::Button*>(c.get());
      if (b && b->interactable && b->isActiveAndEnabled()) out.emplace_back(*b);
    }
    return out;
  }
  static std::string lines(const std::vector<std::string>& errors) {
    std::string s;
    for (const auto& e : errors) s += "\n  " + e;
    return s;
  }
};

TEST_P(EveryButton, BuildsAndTakesEveryPressWithoutAnError) {
  const std::string scene = GetParam();
  sb::ErrorWatch errors;
  build(scene);
  ASSERT_EQ(sb::scenes::activeName(), scene);
  auto errs = errors.take();
  EXPECT_TRUE(errs.empty()) << scene << " built with errors:" << lines(errs);
  const size_t count = pressable().size();

  size_t pressed = 0;
  for (size_t i = 0; i < count; ++i) {
    build(scene);
    auto buttons = pressable();
    ASSERT_EQ(buttons.size(), count) << scene << " shows other buttons when built again";
    sb::ui::Button& b = *buttons[i];
    const std::string path = b.object().path();
    errors.take();
    sb::ui::ClickResult r = sb::ui::clickAsPlayer(b);
    if (!r) continue;  // covered (an advert on screen) or off its canvas: not a player's press
    ++pressed;
    frames(kAfterPress);
    errs = errors.take();
    auto declared = kDeclared.find({scene, path});
    if (declared != kDeclared.end()) {
      std::erase_if(errs, [&](const std::string& e) {
        return e.find(declared->second) != std::string::npos;
      });
    }
    EXPECT_TRUE(errs.empty()) << scene << ": pressing " << path << " wrote" << lines(errs);
  }
  // A screen whose buttons are all out of reach says so; every scene with a button
  // has at least one a player can press.
  RecordProperty("buttons", static_cast<int>(count));
  RecordProperty("pressed", static_cast<int>(pressed));
  if (count > 0) {
    EXPECT_GT(pressed, 0u) << scene << ": no button could be pressed";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryButton, ::testing::ValuesIn(testing::registeredScenes()),
                         testing::sceneTestName);

}  // namespace
}  // namespace seabed
