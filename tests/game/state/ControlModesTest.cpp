// The control-mode tables of both sets of screens: what each code does to the
// vehicle package's two steering flags and which of the three buttons it greys.
#include "game/state/ControlModes.h"

#include <gtest/gtest.h>

#include <string>

namespace seabed {
namespace {

// One row of the expected table. A code has a meaning only together with its set, so both are
// inputs, and the remaining fields are what the lookup must return for that pair.
struct ModeCase {
  const char* name;
  ScreenSet set;
  int code;
  const char* handler;
  bool steerByAccelerometer;
  bool steerByWheel;
  ModeButton greyed;
};

class ModeTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTable, CodeSetsTheFlagsAndGreysItsOwnButton) {
  const ModeCase& c = GetParam();
  auto mode = controlMode(c.set, c.code);
  // An unknown code gives an empty optional, so the test has to stop here before the result is
  // dereferenced below.
  ASSERT_TRUE(mode.has_value());
  EXPECT_EQ(mode->code, c.code);
  // Handler names are compared character by character, case included: code 0 is "accelerometer" in
  // the first set but "Accelerometer" in the second.
  EXPECT_STREQ(mode->handler, c.handler);
  EXPECT_EQ(mode->steerByAccelerometer, c.steerByAccelerometer);
  EXPECT_EQ(mode->steerByWheel, c.steerByWheel);
  EXPECT_EQ(mode->greyed, c.greyed);
}

// Code 0 is tilt in both sets, while 1 and 2 trade places: 1 is the wheel in the first set and the
// buttons in the second. The two flags are never both true in a row, and the buttons mode is the
// one with both false.
INSTANTIATE_TEST_SUITE_P(
    BothSets, ModeTable,
    ::testing::Values(ModeCase{"first_0_tilt", ScreenSet::First, 0, "accelerometer", true, false,
                               ModeButton::Accelerometer},
                      ModeCase{"first_1_wheel", ScreenSet::First, 1, "steering", false, true,
                               ModeButton::Steering},
                      ModeCase{"first_2_buttons", ScreenSet::First, 2, "control", false, false,
                               ModeButton::Control},
                      ModeCase{"second_0_tilt", ScreenSet::Second, 0, "Accelerometer", true, false,
                               ModeButton::Accelerometer},
                      ModeCase{"second_1_buttons", ScreenSet::Second, 1, "ControlButtons", false,
                               false, ModeButton::Control},
                      ModeCase{"second_2_wheel", ScreenSet::Second, 2, "Steering", false, true,
                               ModeButton::Steering}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(ControlModes, WheelChosenInTheFirstSetGreysTheButtonsButtonInTheSecond) {
  // "controls" = 1 written by the first showroom means the on-screen wheel there,
  // and the on-screen buttons to the second set's screens.
  EXPECT_EQ(controlMode(ScreenSet::First, 1)->greyed, ModeButton::Steering);
  // The same number is looked up in the other set without any translation, so a stored 1 changes
  // from wheel to buttons and the wheel flag comes back false.
  EXPECT_EQ(controlMode(ScreenSet::Second, 1)->greyed, ModeButton::Control);
  EXPECT_FALSE(controlMode(ScreenSet::Second, 1)->steerByWheel);
}

// Codes outside 0 to 2 must give an empty result in either set rather than fall back to some
// default mode, so callers have to check before they dereference.
class UnknownCode : public ::testing::TestWithParam<int> {};

TEST_P(UnknownCode, HasNoModeInEitherSet) {
  EXPECT_FALSE(controlMode(ScreenSet::First, GetParam()).has_value());
  EXPECT_FALSE(controlMode(ScreenSet::Second, GetParam()).has_value());
}

// -1 and 3 sit right beside the valid range 0 to 2, which catches a bound that is off by one. 1 <<
// 30 is a large value that still fits an int.
INSTANTIATE_TEST_SUITE_P(Codes, UnknownCode, ::testing::Values(-1, 3, 7, 1 << 30),
                         [](const ::testing::TestParamInfo<int>& info) {
                           int v = info.param;
                           // GoogleTest does not accept a minus sign in a parameter name, so -1
                           // becomes "minus_1".
                           return v < 0 ? "minus_" + std::to_string(-v) : std::to_string(v);
                         });

}  // namespace
}  // namespace seabed
