// The banner slots that clear, fail and pause put up (300x250 bottom left, 320x100
// top left) cover no button of a shown panel and no button or readout of the
// heads-up display, in both gameplay scenes, on 16:9 and 4:3 screens; the kept
// 320x50 banner at the top centre covers no button, heading or text of the
// front-end screens and nothing of the heads-up display. Rectangles, not pixels:
// every button's place on the screen against the slots'.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/CityScene.h"
#include "game/scenes/LevelSelectScenes.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SeaRunScene.h"
#include "game/scenes/SecondShowroomScene.h"
#include "game/scenes/ShowroomScene.h"

namespace seabed {
namespace {

struct Case {
  const char* scene;
  int w, h;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.scene << "_" << c.w << "x" << c.h;
}

bool overlap(const sb::render::Rect& a, const sb::render::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string describe(const sb::render::Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         " x " + std::to_string(r.h) + ")";
}

class BannerLayout : public ::testing::TestWithParam<Case>, protected testing::SceneTest {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    screen_ = {static_cast<float>(c.w), static_cast<float>(c.h)};
    start(screen_);
    if (std::string(c.scene) == "city")
      buildCityScene();
    else
      buildSeaRunScene();
    sb::engine::frame(0.001f);  // start-ups
  }
  void TearDown() override { stop(); }

  // Every active button under root (and, with plates, the heads-up plates) stands
  // clear of both slots and on the screen. Returns how many were checked.
  int expectClear(sb::Object root, bool plates = false) {
    std::vector<sb::Object> parts;
    for (auto& b : root.getAllInChildren<sb::ui::Button>()) parts.push_back(b.object());
    if (plates)
      for (const char* name : {"Level", "Time", "Speed"})
        if (sb::Object o = root.findChild(name)) parts.push_back(o);
    auto slots = gameplayBannerSlots(screen_);
    slots.push_back(topBannerSlot(screen_));
    for (const sb::Object& o : parts) {
      auto placed = sb::ui::placeOf(o);
      if (!placed) continue;
      const sb::render::Rect& r = placed->rect;
      for (const auto& slot : slots)
        EXPECT_FALSE(overlap(r, slot))
            << o.path() << " " << describe(r) << " under the slot " << describe(slot);
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= screen_.x && r.y + r.h <= screen_.y)
          << o.path() << " " << describe(r) << " off the screen";
    }
    return static_cast<int>(parts.size());
  }

  // Shows the panel at path, lets the layout run one frame, checks its buttons.
  void expectPanelClear(const std::string& path) {
    sb::Object panel = sb::Object::findIncludingInactive(path);
    ASSERT_TRUE(panel) << path;
    panel.setActive(true);
    for (auto& s : panel.getAllInChildren<BannerSafe>()) s->place();
    EXPECT_GE(expectClear(panel), 2) << path;
    panel.setActive(false);
  }

  sb::Vec2 screen_;
};

TEST_P(BannerLayout, NoSlotCoversAPanelButton) {
  const std::vector<std::string> second = {"PanelCanvas/LevelClearPanel",
                                           "PanelCanvas/LevelFailedPanel", "PanelCanvas/PausePanel",
                                           "PanelCanvas/ControlPanel"};
  for (const auto& p : second) expectPanelClear(p);
  if (std::string(GetParam().scene) == "city")
    for (const char* p :
         {"GameplayPanels/Pause", "GameplayPanels/LevelClear", "GameplayPanels/LevelFail"})
      expectPanelClear(p);
}

TEST_P(BannerLayout, NoSlotCoversTheHeadsUpDisplay) {
  const bool city = std::string(GetParam().scene) == "city";
  sb::Object hud = sb::Object::find(city ? "HUD" : "GameCanvas");
  ASSERT_TRUE(hud);
  // city: the level plate, the time plate, pause; searun: three cameras, the
  // control modes and pause. Both: the speed.
  EXPECT_GE(expectClear(hud, true), city ? 3 : 5);
  EXPECT_GE(expectClear(sb::Object::find("GameCanvas"), true), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerLayout,
                         ::testing::Values(Case{"city", 1280, 720}, Case{"city", 1920, 1080},
                                           Case{"city", 1024, 768}, Case{"city", 960, 720},
                                           Case{"city", 2048, 1536}, Case{"searun", 1280, 720},
                                           Case{"searun", 1920, 1080}, Case{"searun", 1024, 768},
                                           Case{"searun", 960, 720}, Case{"searun", 2048, 1536}),
                         [](const auto& info) {
                           std::ostringstream os;
                           os << info.param;
                           return os.str();
                         });

// ---- The front-end screens under the kept top banner ----

struct ScreenCase {
  const char* scene;
  void (*build)();
  int w, h;
};

std::ostream& operator<<(std::ostream& os, const ScreenCase& c) {
  std::string name = c.scene;
  for (char& ch : name)
    if (ch == ' ' || ch == '_') ch = 'X';
  return os << name << "_" << c.w << "x" << c.h;
}

class TopBannerLayout : public ::testing::TestWithParam<ScreenCase>, protected testing::SceneTest {
 protected:
  void SetUp() override {
    const ScreenCase& c = GetParam();
    screen_ = {static_cast<float>(c.w), static_cast<float>(c.h)};
    start(screen_);
    c.build();
    sb::engine::frame(0.001f);  // start-ups and the keepers' first placing
  }
  void TearDown() override { stop(); }
  sb::Vec2 screen_;
};

// Every shown button and text of every canvas: clear of the top banner's slot and
// on the screen. The headings must be among them.
TEST_P(TopBannerLayout, NoButtonOrTextUnderTheTopBanner) {
  const auto slot = topBannerSlot(screen_);
  int checked = 0, headings = 0;
  for (sb::Object root : sb::Object::roots()) {
    if (!root.get<sb::ui::Canvas>() || !root.activeInHierarchy()) continue;
    std::vector<sb::Object> parts;
    for (auto& b : root.getAllInChildren<sb::ui::Button>()) parts.push_back(b.object());
    for (auto& l : root.getAllInChildren<sb::ui::Label>())
      if (!l->text.empty()) parts.push_back(l.object());
    for (const sb::Object& o : parts) {
      if (!o.activeInHierarchy()) continue;
      auto placed = sb::ui::placeOf(o);
      if (!placed) continue;
      const sb::render::Rect& r = placed->rect;
      ++checked;
      if (o.name() == "Heading") ++headings;
      EXPECT_FALSE(overlap(r, slot))
          << o.path() << " " << describe(r) << " under the top banner " << describe(slot);
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= screen_.x && r.y + r.h <= screen_.y)
          << o.path() << " " << describe(r) << " off the screen";
    }
  }
  EXPECT_GE(checked, 4);
  const std::string scene = GetParam().scene;
  if (scene != "mainmenu" && scene != "MainMenu") {
    EXPECT_GE(headings, 1);
  }
}

std::vector<ScreenCase> screenCases() {
  const struct {
    const char* scene;
    void (*build)();
  } scenes[] = {{"mainmenu", buildMainMenuScene},
                {"carselection", buildShowroomScene},
                {"levelselection", buildLevelSelectionScene},
                {"MainMenu", buildSecondMainMenuScene},
                {"Car Selection", buildSecondShowroomScene},
                {"Level_Selection", buildSecondLevelSelectionScene}};
  const int sizes[][2] = {{1280, 720}, {1920, 1080}, {1024, 768}, {960, 720}};
  std::vector<ScreenCase> out;
  for (const auto& s : scenes)
    for (const auto& z : sizes) out.push_back({s.scene, s.build, z[0], z[1]});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, TopBannerLayout, ::testing::ValuesIn(screenCases()),
                         [](const auto& info) {
                           std::ostringstream os;
                           os << info.param;
                           return os.str();
                         });

}  // namespace
}  // namespace seabed
