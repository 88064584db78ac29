// The lock overlays of both level selections: overlay i covers level i + 1 and
// shows exactly while that level is not open yet under the stored frontier
// "unlocked_levels", whatever the frontier holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/Level_Selection.h"
#include "game/frontend/levelselection.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

struct LockCase {
  const char* name;
  int32_t unlocked;
  std::vector<bool> shown;  // overlays 0..3, over levels 1..4
};

class LevelLocks : public ::testing::TestWithParam<LockCase> {
 protected:
  void SetUp() override {
    sb::engine::reset();
    sb::setLogToStderr(false);
    sb::engine::setHeadless(true);
  }
  void TearDown() override {
    sb::engine::reset();
    sb::setLogToStderr(true);
  }

  // Builds the screen with four shown overlays, stores the frontier and runs the
  // frame that creates the screen; returns which overlays still show.
  template <class Screen>
  std::vector<bool> overlaysAfterCreate(int32_t unlocked) {
    auto& screen = sb::Object::create("LevelSelection").template add<Screen>();
    screen.loadingPanel = sb::Object::create("Loading");
    if constexpr (std::is_same_v<Screen, Level_Selection>) {  // its page browsing
      for (sb::Object* o : {&screen.panel1, &screen.panel2, &screen.pprev, &screen.nnext})
        *o = sb::Object::create("Page");
    }
    for (int i = 0; i < 4; ++i)
      screen.levlock.push_back(sb::Object::create("Lock" + std::to_string(i)));
    sb::prefs::setInt(keys::kUnlockedLevels, unlocked);
    sb::engine::frame(0.02f);
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(screen.levlock[i].activeSelf());
    return shown;
  }
};

TEST_P(LevelLocks, ShowOverEveryLevelNotYetOpen) {
  const LockCase& c = GetParam();
  EXPECT_EQ(overlaysAfterCreate<levelselection>(c.unlocked), c.shown) << "levelselection";
  sb::engine::reset();
  sb::prefs::openInMemory();
  EXPECT_EQ(overlaysAfterCreate<Level_Selection>(c.unlocked), c.shown) << "Level_Selection";
}

INSTANTIATE_TEST_SUITE_P(
    Frontiers, LevelLocks,
    ::testing::Values(
        LockCase{"fresh_install", 0, {true, true, true, true}},
        LockCase{"after_first_clear", 1, {false, true, true, true}},
        LockCase{"three_open", 3, {false, false, false, true}},
        LockCase{"all_open", 4, {false, false, false, false}},
        LockCase{"negative_frontier", -3, {true, true, true, true}},
        LockCase{"top_of_range", std::numeric_limits<int32_t>::max(), {false, false, false, false}},
        LockCase{"bottom_of_range", std::numeric_limits<int32_t>::min(), {true, true, true, true}}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace seabed
