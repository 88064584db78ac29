// The stored keys: their exact names (saved progress is found by them), their
// kinds, what a fresh install reads, and the level-opening rule.
#include "game/state/Keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/state/ControlModes.h"

namespace seabed::keys {
namespace {

// key is what the constant or lockedCar() yields, and stored is the same name spelled out by hand.
// Changing a constant therefore fails here instead of quietly losing the values saved under the
// old name.
struct NameCase {
  const char* name;
  std::string key;
  const char* stored;
};

class KeyName : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyName, IsStoredUnderExactlyThisName) {
  EXPECT_EQ(GetParam().key, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Store, KeyName,
    ::testing::Values(
        NameCase{"coins", kCoins, "coins"}, NameCase{"selected_car", kSelectedCar, "selectedCar"},
        NameCase{"level_first_set", kLevelNum, "levelnum"},
        NameCase{"level_second_set", kLevelNumB, "level_num"},
        NameCase{"unlocked_levels", kUnlockedLevels, "unlocked_levels"},
        NameCase{"lock_car_1", lockedCar(1), "lockedcar1"},
        NameCase{"lock_car_5", lockedCar(5), "lockedcar5"},
        NameCase{"controls", kControls, "controls"}, NameCase{"audio", kAudio, "audio"},
        NameCase{"get_reward", kGetReward, "GetReward"}, NameCase{"ghosts", kGhosts, "ghosts"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(Keys, FourteenDistinctKeysAndOnlyTheRewardHoldsText) {
  auto all = allKeys();
  ASSERT_EQ(all.size(), 14u);
  std::set<std::string> names;
  for (const KeyInfo& k : all) {
    names.insert(k.name);
    EXPECT_EQ(k.kind, k.name == "GetReward" ? KeyKind::Text : KeyKind::Integer) << k.name;
  }
  EXPECT_EQ(names.size(), all.size());
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(names.count("lockedcar" + std::to_string(n)), 1u) << n;
  EXPECT_EQ(names.count("lockedcar0"), 0u) << "car 0 is always available";
}

TEST(Keys, FreshInstallReadsTheStartingState) {
  sb::prefs::openInMemory();
  sb::prefs::deleteAll();
  for (const KeyInfo& k : allKeys()) {
    if (k.kind == KeyKind::Integer)
      EXPECT_EQ(sb::prefs::getInt(k.name), kAbsent) << k.name;
    else
      EXPECT_EQ(sb::prefs::getString(k.name), "") << k.name;
  }
  const int32_t unlocked = sb::prefs::getInt(kUnlockedLevels);
  EXPECT_TRUE(levelOpen(unlocked, 0));
  EXPECT_FALSE(levelOpen(unlocked, 1));
  for (int n = kFirstLockedCar; n <= kLastLockedCar; ++n)
    EXPECT_EQ(sb::prefs::getInt(lockedCar(n)), kCarLocked) << n;
  EXPECT_EQ(sb::prefs::getInt(kAudio), kSoundOn);
  EXPECT_EQ(sb::prefs::getInt(kGhosts), kGhostsOn) << "a fresh install races its ghosts";
  for (ScreenSet set : {ScreenSet::First, ScreenSet::Second})
    EXPECT_TRUE(controlMode(set, sb::prefs::getInt(kControls))->steerByAccelerometer);
}

struct OpenCase {
  const char* name;
  int32_t unlocked;
  int level;
  bool open;
};

class LevelOpen : public ::testing::TestWithParam<OpenCase> {};

// unlocked is the highest open level, itself included: with 4 stored, levels 2 and 4 are open. A
// negative value still leaves level 0 open, so -3 opens 0 but not 1, and a negative level is
// closed whatever is stored.
TEST_P(LevelOpen, FollowsTheFrontier) {
  EXPECT_EQ(levelOpen(GetParam().unlocked, GetParam().level), GetParam().open);
}

INSTANTIATE_TEST_SUITE_P(
    Frontier, LevelOpen,
    ::testing::Values(OpenCase{"level0_fresh", 0, 0, true}, OpenCase{"level1_fresh", 0, 1, false},
                      OpenCase{"level1_after_first_clear", 1, 1, true},
                      OpenCase{"level2_after_first_clear", 1, 2, false},
                      OpenCase{"below_frontier", 4, 2, true}, OpenCase{"at_frontier", 4, 4, true},
                      OpenCase{"negative_frontier_keeps_level0", -3, 0, true},
                      OpenCase{"negative_frontier_closes_level1", -3, 1, false},
                      OpenCase{"no_negative_levels", 5, -1, false}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// The change is 64-bit while the stored value and the result are 32-bit, so a change may be larger
// than a key can hold.
struct SumCase {
  const char* name;
  int32_t value;
  int64_t change;
  int32_t expect;
};

class StoredSum : public ::testing::TestWithParam<SumCase> {};

// The sum saturates instead of wrapping: kTop - 10 plus 50 would pass the top by 40 and gives
// kTop. Wrapping would turn a large balance into a negative one.
TEST_P(StoredSum, StaysInsideTheRangeAKeyHolds) {
  EXPECT_EQ(addClamped(GetParam().value, GetParam().change), GetParam().expect);
}

constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();

// In the last row kBottom is widened before it is negated, since negating it as int32_t would
// overflow. The change is then 2147483648, one more than kTop, and the result is held at kTop.
INSTANTIATE_TEST_SUITE_P(
    Sums, StoredSum,
    ::testing::Values(SumCase{"plain_add", 100, 50, 150}, SumCase{"plain_subtract", 100, -150, -50},
                      SumCase{"top_stays_at_top", kTop - 10, 50, kTop},
                      SumCase{"exactly_the_top", kTop - 50, 50, kTop},
                      SumCase{"bottom_stays_at_bottom", kBottom + 10, -50, kBottom},
                      SumCase{"minus_the_lowest_price", 0, -int64_t{kBottom}, kTop}),
    [](const ::testing::TestParamInfo<SumCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace seabed::keys
