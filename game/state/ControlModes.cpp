#include "game/state/ControlModes.h"

#include "engine/prefs/Prefs.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/state/Keys.h"

namespace seabed {
namespace {

// First set (carselection): 1 is the on-screen wheel, 2 the on-screen buttons.
constexpr ControlMode kFirst[] = {
    {0, "accelerometer", true, false, ModeButton::Accelerometer},
    {1, "steering", false, true, ModeButton::Steering},
    {2, "control", false, false, ModeButton::Control},
};

// Second set (Car_Selection, play_scene_code): 1 is the buttons, 2 the wheel.
constexpr ControlMode kSecond[] = {
    {0, "Accelerometer", true, false, ModeButton::Accelerometer},
    {1, "ControlButtons", false, false, ModeButton::Control},
    {2, "Steering", false, true, ModeButton::Steering},
};

}  // namespace

std::optional<ControlMode> controlMode(ScreenSet set, int code) {
  // Keeps the index within the three rows: -1 or 3 gives nullopt.
  if (code < 0 || code > 2) return std::nullopt;
  return set == ScreenSet::First ? kFirst[code] : kSecond[code];
}

void applyControlMode(const ControlMode& mode) {
  sb::prefs::setInt(keys::kControls, mode.code);
  // Both flags are written each time, so going from tilt to buttons also clears the tilt flag.
  sb::vehiclepkg::setSteerByAccelerometer(mode.steerByAccelerometer);
  sb::vehiclepkg::setSteerByWheel(mode.steerByWheel);
}

void applyStoredControlMode(ScreenSet set) {
  auto mode = controlMode(set, sb::prefs::getInt(keys::kControls));
  if (!mode) return;
  sb::vehiclepkg::setSteerByAccelerometer(mode->steerByAccelerometer);
  sb::vehiclepkg::setSteerByWheel(mode->steerByWheel);
}

}  // namespace seabed
