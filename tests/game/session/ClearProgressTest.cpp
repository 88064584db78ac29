// The clear rule of both finish triggers: only the first clear of the frontier
// level moves "unlocked_levels" on and pays; the clear panel shows every time.
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "game/session/FinishPoint.h"
#include "game/session/finishpointCity.h"
#include "tests/game/session/SessionFixture.h"

namespace seabed::testing {
namespace {

// Each table row seeds the store, touches one of the two finish components with a car and compares
// the stored progress and coins afterwards. The touch is a direct call to onContactBegin, so no
// physics step has to bring car and finish together. A last test repeats the touch within one
// scene, where the progress written by the first clear decides the second.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct ClearCase {
  const char* name;
  bool secondSet;  // FinishPoint ("level_num", 4000) or finishpoint ("levelnum", 400)
  std::optional<int32_t> levelnum, level_num, unlocked, coins;  // nullopt: absent
  std::optional<int32_t> wantUnlocked, wantCoins;               // nullopt: still absent
};

std::string shown(std::optional<int32_t> v) {
  return v ? std::to_string(*v) : "absent";
}

void PrintTo(const ClearCase& c, std::ostream* os) {
  *os << (c.secondSet ? "FinishPoint" : "finishpoint") << " with levelnum " << shown(c.levelnum)
      << ", level_num " << shown(c.level_num) << ", unlocked_levels " << shown(c.unlocked)
      << ", coins " << shown(c.coins);
}

void store(const char* key, std::optional<int32_t> v) {
  if (v) sb::prefs::setInt(key, *v);
}

// An absent key is checked with hasKey, because a value comparison alone could not tell a key
// never written from a stored 0.
void expectStored(const char* key, std::optional<int32_t> want) {
  if (want) {
    EXPECT_EQ(sb::prefs::getInt(key), *want) << key;
  } else {
    EXPECT_FALSE(sb::prefs::hasKey(key)) << key << " was written";
  }
}

class ClearProgressTest : public SessionTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearProgressTest, FinishAppliesTheClearRule) {
  const ClearCase& c = GetParam();
  startLevel();
  // Both level keys are seeded whichever finish is under test, so a row can give them different
  // values and show which one that finish reads.
  store(keys::kLevelNum, c.levelnum);
  store(keys::kLevelNumB, c.level_num);
  store(keys::kUnlockedLevels, c.unlocked);
  store(keys::kCoins, c.coins);

  sb::Object pad = sb::Object::create("Finish");
  sb::Object car = tagged("Car");
  if (c.secondSet)
    pad.add<FinishPoint>().onContactBegin(contactWith(car));
  else
    pad.add<finishpoint>().onContactBegin(contactWith(car));

  EXPECT_TRUE(controller().LevelClearPanel.activeSelf());
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
  expectStored(keys::kUnlockedLevels, c.wantUnlocked);
  expectStored(keys::kCoins, c.wantCoins);
}

// Columns follow ClearCase, {} meaning absent. An absent number counts as 0: on a fresh install
// level 0 equals frontier 0, so the frontier becomes 1 and the reward is paid. Sums stop at the
// int32 maximum: kMax - 100 plus 4000 gives kMax, and a frontier already at kMax stays there
// though the 4000 is still paid.
const ClearCase kCases[] = {
    {"SecondSetFreshInstall", true, {}, {}, {}, {}, 1, 4000},
    {"FirstSetFreshInstall", false, {}, {}, {}, {}, 1, 400},
    {"SecondSetLevel0Again", true, {}, 0, 1, 4000, 1, 4000},
    {"FirstSetLevel0Again", false, 0, {}, 1, 400, 1, 400},
    {"EarlierLevelPaysNothing", true, {}, 1, 3, 123, 3, 123},
    {"LaterLevelPaysNothing", true, {}, 4, 3, 10, 3, 10},
    {"NotOpenAndNothingStoredYet", true, {}, 1, {}, {}, {}, {}},
    {"FrontierLevelOpensTheNext", true, {}, 3, 3, 100, 4, 4100},
    {"FirstSetReadsLevelnumOnly", false, 2, 0, 0, 5, 0, 5},
    {"FirstSetIgnoresLevel_num", false, 0, 2, 0, 5, 1, 405},
    {"SecondSetReadsLevel_numOnly", true, 0, 2, 0, 5, 0, 5},
    {"SecondSetIgnoresLevelnum", true, 5, 0, 0, 5, 1, 4005},
    {"CoinsStopAtTheTopOfTheRange", true, {}, 0, 0, kMax - 100, 1, kMax},
    {"LevelAtTheTopOfTheRangeStays", true, {}, kMax, kMax, 0, kMax, 4000},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rule, ClearProgressTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Resuming after a clear and touching the finish again: the panel and the adverts
// come back, the second touch pays nothing.
TEST_F(SessionTest, SecondTouchAfterResumeShowsThePanelAgainAndPaysNothing) {
  play_scene_code& c = startLevel();
  sb::Object pad = sb::Object::create("Finish");
  auto& finish = pad.add<FinishPoint>();
  sb::Object car = tagged("Car");

  finish.onContactBegin(contactWith(car));
  // Stops here if the first touch did not pay, since the unchanged 4000 at the end would then
  // prove nothing.
  ASSERT_EQ(sb::prefs::getInt(keys::kCoins), 4000);
  c.Resume();
  EXPECT_FALSE(c.LevelClearPanel.activeSelf());
  EXPECT_EQ(sb::time::timeScale(), 1.0f);

  // The level is still 0 but the frontier is now 1, so this touch is a replay. Resume has hidden
  // the panel and restored the time scale, so the checks below see this touch's own effect.
  finish.onContactBegin(contactWith(car));
  EXPECT_TRUE(c.LevelClearPanel.activeSelf());
  EXPECT_EQ(sb::time::timeScale(), 0.0f);
  EXPECT_EQ(sb::prefs::getInt(keys::kUnlockedLevels), 1);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 4000);
}

}  // namespace
}  // namespace seabed::testing
