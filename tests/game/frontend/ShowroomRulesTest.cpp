#include "game/frontend/ShowroomRules.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"
#include "tests/game/frontend/ShowroomFixture.h"

namespace seabed {
namespace {

class ShowroomRules : public ::testing::Test {
 protected:
  void SetUp() override { testing::freshEngine(); }
  void TearDown() override { testing::engineDone(); }
};

// A step moves within 0..count-1 and stores the choice; a step past an end, or
// from a shown index outside the range, changes nothing.
TEST_F(ShowroomRules, StepsStayInsideTheShowroom) {
  struct Case {
    int32_t from;
    int delta;
    int32_t to;
    bool stored;
  };
  const Case cases[] = {{0, +1, 1, true},  {3, +1, 4, true}, {4, +1, 4, false},
                        {0, -1, 0, false}, {4, -1, 3, true}, {-1, +1, -1, false},
                        {5, -1, 5, false}, {7, -1, 7, false}};
  for (const Case& c : cases) {
    sb::prefs::setInt(keys::kSelectedCar, 99);
    int32_t shown = c.from;
    showroom::stepCar(shown, c.delta, 5);
    EXPECT_EQ(shown, c.to) << "from " << c.from << " by " << c.delta;
    EXPECT_EQ(sb::prefs::getInt(keys::kSelectedCar), c.stored ? c.to : 99) << "from " << c.from;
  }
}

TEST_F(ShowroomRules, ALockRowThatIsNeitherReadsAsUnknown) {
  sb::prefs::setInt(keys::lockedCar(2), keys::kCarLocked);
  sb::prefs::setInt(keys::lockedCar(3), keys::kCarUnlocked);
  sb::prefs::setInt(keys::lockedCar(4), 7);
  EXPECT_EQ(showroom::carLocked(2), std::optional<bool>(true));
  EXPECT_EQ(showroom::carLocked(3), std::optional<bool>(false));
  EXPECT_EQ(showroom::carLocked(4), std::nullopt);
}

TEST_F(ShowroomRules, UnlockingChargesOnlyWhatTheBalanceCovers) {
  sb::prefs::setInt(keys::kCoins, 1000);
  showroom::unlockCar(1, 1001);
  EXPECT_EQ(sb::prefs::getInt(keys::lockedCar(1)), keys::kCarLocked);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 1000);
  showroom::unlockCar(1, 1000);
  EXPECT_EQ(sb::prefs::getInt(keys::lockedCar(1)), keys::kCarUnlocked);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 0);
}

}  // namespace
}  // namespace seabed
