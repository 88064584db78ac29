// The first showroom's control-mode handlers: each stores its code (1 the wheel,
// 2 the on-screen buttons in this set), sets the vehicle package's two steering
// flags and greys its own button. Opening the showroom only greys the stored
// mode's button; the flags wait for a press.
#include <gtest/gtest.h>

#include <string>

#include "ShowroomFixture.h"
#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Ui.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/frontend/carselection.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

struct ModeCase {
  const char* name;
  void (carselection::*handler)();
  int code;
  bool tilt, wheel;                             // the vehicle package's flags afterwards
  bool tiltButton, wheelButton, buttonsButton;  // interactable afterwards
};

class ShowroomModes : public ::testing::TestWithParam<ModeCase> {
 protected:
  void SetUp() override { testing::freshEngine(); }
  void TearDown() override { testing::engineDone(); }

  static carselection& make() { return testing::makeShowroom(); }
};

TEST_P(ShowroomModes, HandlerStoresSetsFlagsAndGreys) {
  const ModeCase& c = GetParam();
  carselection& s = make();
  (s.*c.handler)();
  EXPECT_EQ(sb::prefs::getInt(keys::kControls), c.code);
  EXPECT_EQ(sb::vehiclepkg::steerByAccelerometer(), c.tilt);
  EXPECT_EQ(sb::vehiclepkg::steerByWheel(), c.wheel);
  EXPECT_EQ(s.accelerometer_btn->interactable, c.tiltButton);
  EXPECT_EQ(s.steering_btn->interactable, c.wheelButton);
  EXPECT_EQ(s.control_btn->interactable, c.buttonsButton);
}

TEST_P(ShowroomModes, OpeningGreysTheStoredModeOnly) {
  const ModeCase& c = GetParam();
  sb::prefs::setInt(keys::kControls, c.code);
  carselection& s = make();
  // Pressed-looking flags that the start-up must leave alone.
  sb::vehiclepkg::setSteerByAccelerometer(!c.tilt);
  sb::vehiclepkg::setSteerByWheel(!c.wheel);
  sb::engine::frame(1 / 60.f);
  EXPECT_EQ(s.accelerometer_btn->interactable, c.tiltButton);
  EXPECT_EQ(s.steering_btn->interactable, c.wheelButton);
  EXPECT_EQ(s.control_btn->interactable, c.buttonsButton);
  EXPECT_EQ(sb::vehiclepkg::steerByAccelerometer(), !c.tilt);
  EXPECT_EQ(sb::vehiclepkg::steerByWheel(), !c.wheel);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ShowroomModes,
    ::testing::Values(
        ModeCase{"Accelerometer", &carselection::accelerometer, 0, true, false, false, true, true},
        ModeCase{"Steering", &carselection::steering, 1, false, true, true, false, true},
        ModeCase{"Control", &carselection::control, 2, false, false, true, true, false}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST(ShowroomModesStartup, AnUnknownStoredCodeLeavesTheButtonsAsConfigured) {
  testing::freshEngine();
  sb::prefs::setInt(keys::kControls, 3);
  carselection& s = testing::makeShowroom();
  s.steering_btn->interactable = false;
  sb::engine::frame(1 / 60.f);
  EXPECT_TRUE(s.accelerometer_btn->interactable);
  EXPECT_FALSE(s.steering_btn->interactable);
  EXPECT_TRUE(s.control_btn->interactable);
  testing::engineDone();
}

}  // namespace
}  // namespace seabed
