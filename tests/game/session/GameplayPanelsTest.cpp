// gameplay's panel operations, the delayed freeze with its guard, and the clock
// running out.
#include <ostream>
#include <string>

#include "engine/links/Links.h"
#include "tests/game/session/GameplayFixture.h"

namespace seabed::testing {
namespace {

constexpr int kUnchanged = -1;

// One row of the panel table: the scene it loads ("" none) and what it leaves
// shown (1), hidden (0) or as it was (kUnchanged), and the time scale it sets
// (a negative number: unchanged).
struct PanelRow {
  const char* op;
  const char* loads;
  int canvas, pause, clear, fail;
  float timeScale;
  const char* delayedFreeze;  // the operation it asks for 0.7 s later, or ""
};

std::ostream& operator<<(std::ostream& os, const PanelRow& r) {
  return os << r.op;
}

class GameplayPanelTest : public GameplayTest, public ::testing::WithParamInterface<PanelRow> {};

TEST_P(GameplayPanelTest, SetsThePanelsAndTheTimeScale) {
  const PanelRow& r = GetParam();
  gameplay& g = startLevel();
  // A layout no operation makes, so both "shown" and "hidden" are visible changes.
  g.pyx_canvas.setActive(false);
  g.pause_panel.setActive(true);
  g.levelclear_panel.setActive(false);
  g.levelfail_panel.setActive(true);
  const std::vector<bool> before = layout();
  sb::time::setTimeScale(0.5f);

  g.call(r.op);

  const int want[] = {r.canvas, r.pause, r.clear, r.fail};
  std::vector<bool> expected;
  for (int i = 0; i < 4; ++i)
    expected.push_back(want[i] == kUnchanged ? before[static_cast<size_t>(i)] : want[i] == 1);
  EXPECT_EQ(layout(), expected);
  EXPECT_EQ(sb::time::timeScale(), r.timeScale < 0 ? 0.5f : r.timeScale);
  EXPECT_EQ(sb::scenes::loadPending(), std::string(r.loads) != "");
  for (const char* op : {"levfail", "ClearAdd"})
    EXPECT_EQ(g.isInvoking(op), std::string(r.delayedFreeze) == op) << op;
  frames(1);
  if (*r.loads) {
    EXPECT_EQ(sb::scenes::activeName(), r.loads);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameplayPanelTest,
    ::testing::Values(PanelRow{"levelfail_panel_fun", "", 1, 0, 0, 1, -1, "levfail"},
                      PanelRow{"pause_panel_fun", "", 1, 1, 0, 0, 0, ""},
                      PanelRow{"levelclear_panel_fun", "", 1, 0, 1, 0, -1, "ClearAdd"},
                      PanelRow{"Resume", "", 1, 0, 0, 0, 1, ""},
                      PanelRow{"Restart", "city", 1, 0, 0, 0, 1, ""},
                      PanelRow{"HOME", "MainMenu", 0, 0, 0, 0, -1, ""},
                      PanelRow{"LevelSelection", "Level_Selection", 1, 0, 0, 0, -1, ""},
                      PanelRow{"garage", "carselection", kUnchanged, kUnchanged, kUnchanged,
                               kUnchanged, -1, ""}),
    [](const ::testing::TestParamInfo<PanelRow>& i) { return std::string(i.param.op); });

TEST_F(GameplayTest, NewgameOpensAnEmptyLink) {
  gameplay& g = startLevel();
  std::vector<std::string> opened;
  sb::links::setOpener([&](const std::string& l) {
    opened.push_back(l);
    return true;
  });
  sb::LogCapture log;
  g.newgame();
  sb::links::setOpener({});
  EXPECT_TRUE(opened.empty());  // an empty link opens nothing
  EXPECT_TRUE(log.contains("links: "));
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, false}));
}

// The first delayed freeze freezes the game and sets the guard; no later one
// freezes again in this scene.
TEST_F(GameplayTest, ClearFreezesOnceAfterSevenTenthsOfASecond) {
  gameplay& g = startLevel();
  g.levelclear_panel_fun();
  frames(5);  // 0.625 s
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
  EXPECT_EQ(g.add_watched, 0);
  frames(1);  // 0.75 s
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
  EXPECT_EQ(g.add_watched, 1);

  g.Resume();
  g.levelclear_panel_fun();
  frames(12);
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(GameplayTest, TimeUpShowsTheFailLayoutAtOnceAndFreezesLater) {
  sb::prefs::setInt(keys::kLevelNum, 1);
  gameplay& g = startLevel({60, 0.3f, 62});  // 0.175 s left after the first frame
  frames(1);
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, false}));
  frames(1);  // -0.075 s: the fail layout at once, the game still running
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(g.RemainingTime->text, "00:00:-07");
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
  frames(3);
  EXPECT_EQ(g.RemainingTime->text, "00:00:-45");  // negative hundredths meanwhile
  EXPECT_EQ(g.displayFractionSeconds, -45);
  frames(2);  // 0.625 s after the time ran out
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
  EXPECT_EQ(g.add_watched, 0);
  frames(1);  // 0.75 s
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
  EXPECT_EQ(g.add_watched, 1);
  frames(10);  // frozen: the label stands, the layout is set again every frame
  EXPECT_EQ(g.RemainingTime->text, "00:00:-82");
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, true}));
}

// Pausing while the fail panel waits for its freeze: the next frame puts the fail
// layout back, and the waiting freeze only counts game time.
TEST_F(GameplayTest, PauseWhileFailingKeepsTheFreezeWaiting) {
  gameplay& g = startLevel({0.1f, 61, 62});  // fails on the first frame
  frames(2);                                 // 0.25 s of the 0.7
  g.pause_panel_fun();
  EXPECT_EQ(layout(), (std::vector<bool>{true, true, false, false}));
  frames(1);
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
  frames(40);  // 5 s frozen
  EXPECT_EQ(g.add_watched, 0);
  EXPECT_TRUE(g.isInvoking("levfail"));
  g.Resume();
  frames(3);  // 0.625 s of game time since the fail
  EXPECT_EQ(g.add_watched, 0);
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
  frames(1);
  EXPECT_EQ(g.add_watched, 1);
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
}

// After the fail has frozen the game, Resume lets it run on with the fail panel
// up: the guard is set, so no freeze comes again.
TEST_F(GameplayTest, ResumeAfterTheFailRunsOnUnderTheFailPanel) {
  gameplay& g = startLevel({0.1f, 61, 62});
  frames(6);
  ASSERT_EQ(sb::time::timeScale(), 0.0f);
  frames(100);  // a long while frozen on the panel
  g.Resume();
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, false}));
  frames(1);
  EXPECT_EQ(layout(), (std::vector<bool>{true, false, false, true}));
  frames(16);  // 2 s
  EXPECT_EQ(sb::time::timeScale(), 1.0f);
  EXPECT_EQ(g.add_watched, 1);
}

}  // namespace
}  // namespace seabed::testing
