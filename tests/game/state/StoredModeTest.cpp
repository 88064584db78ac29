// A run starts steering the way the player chose last time: the stored
// "controls", read with the first set's meaning, sets the vehicle package's two
// flags before any mode button is pressed, and stores nothing.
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
  applyStoredControlMode();
  EXPECT_EQ(sb::vehiclepkg::steerByAccelerometer(), c.tilt);
  EXPECT_EQ(sb::vehiclepkg::steerByWheel(), c.wheel);
  EXPECT_EQ(sb::prefs::getInt(keys::kControls), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Codes, StoredMode,
                         ::testing::Values(StoredCase{0, true, false},   // tilt
                                           StoredCase{1, false, true},   // first set: the wheel
                                           StoredCase{2, false, false},  // first set: buttons
                                           StoredCase{7, true, true},    // unknown: untouched
                                           StoredCase{-1, true, true}),
                         [](const ::testing::TestParamInfo<StoredCase>& i) {
                           const int v = i.param.stored;
                           return v < 0 ? "minus_" + std::to_string(-v) : std::to_string(v);
                         });

}  // namespace
}  // namespace seabed
