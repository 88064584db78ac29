#include "game/session/NextLevel.h"

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"
#include "tests/game/frontend/ShowroomFixture.h"

namespace seabed {
namespace {

class NextLevelTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::freshEngine(); }
  void TearDown() override { testing::engineDone(); }
};

// The level after the stored one must exist and be open; advancing stores it.
TEST_F(NextLevelTest, LeadsOnOnlyToAnOpenLevelThatExists) {
  struct Case {
    int32_t level, frontier;
    bool open;
  };
  const Case cases[] = {
      {0, 0, false},  // nothing cleared yet
      {0, 1, true},   // level 0 just cleared
      {1, 3, true},   // an earlier level cleared again
      {2, 2, false},  // the frontier itself, not yet cleared
      {4, 5, false},  // the last level has no next
      {-1, 5, false}, {9, 9, false},
  };
  for (const Case& c : cases) {
    sb::prefs::setInt(keys::kLevelNumB, c.level);
    sb::prefs::setInt(keys::kUnlockedLevels, c.frontier);
    auto& next = sb::Object::create("Next").add<NextLevel>();
    next.levelKey = keys::kLevelNumB;
    next.levelCount = 5;
    EXPECT_EQ(next.open(), c.open) << "level " << c.level << " frontier " << c.frontier;
    next.advance();
    EXPECT_EQ(sb::prefs::getInt(keys::kLevelNumB), c.open ? c.level + 1 : c.level);
    // The other set's level stays where it was.
    EXPECT_EQ(sb::prefs::getInt(keys::kLevelNum), 0);
  }
}

}  // namespace
}  // namespace seabed
