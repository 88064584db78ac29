// A gameplay scene starts steering the way its own mode buttons show: the stored
// "controls", read with the meaning of the set whose scene starts (codes 1 and 2
// swap between the sets), sets the vehicle package's two flags before any mode
// button is pressed, and stores nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/state/ControlModes.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

struct StoredCase {
  ScreenSet set;
  int stored;
  bool tilt, wheel;  // the flags afterwards (from both set on, for an unknown code)
};

class StoredMode : public ::testing::TestWithParam<StoredCase> {
 protected:
  void SetUp() override {
    sb::prefs::openInMemory();
    sb::vehiclepkg::resetFlags();
  }
  void TearDown() override { sb::vehiclepkg::resetFlags(); }
};

TEST_P(StoredMode, TheStoredCodeSetsTheFlagsAtTheStart) {
  const StoredCase& c = GetParam();
  sb::prefs::setInt(keys::kControls, c.stored);
  sb::vehiclepkg::setSteerByAccelerometer(true);
  sb::vehiclepkg::setSteerByWheel(true);
  applyStoredControlMode(c.set);
  EXPECT_EQ(sb::vehiclepkg::steerByAccelerometer(), c.tilt);
  EXPECT_EQ(sb::vehiclepkg::steerByWheel(), c.wheel);
  EXPECT_EQ(sb::prefs::getInt(keys::kControls), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StoredMode,
    ::testing::Values(StoredCase{ScreenSet::First, 0, true, false},   // tilt
                      StoredCase{ScreenSet::First, 1, false, true},   // the wheel
                      StoredCase{ScreenSet::First, 2, false, false},  // buttons
                      StoredCase{ScreenSet::First, 7, true, true},    // unknown: untouched
                      StoredCase{ScreenSet::First, -1, true, true},
                      StoredCase{ScreenSet::Second, 0, true, false},   // tilt
                      StoredCase{ScreenSet::Second, 1, false, false},  // buttons
                      StoredCase{ScreenSet::Second, 2, false, true},   // the wheel
                      StoredCase{ScreenSet::Second, 9, true, true}),
    [](const ::testing::TestParamInfo<StoredCase>& i) {
      const int v = i.param.stored;
      const std::string set = i.param.set == ScreenSet::First ? "first_" : "second_";
      return set + (v < 0 ? "minus_" + std::to_string(-v) : std::to_string(v));
    });

}  // namespace
}  // namespace seabed
