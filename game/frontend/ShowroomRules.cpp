#include "game/frontend/ShowroomRules.h"

#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"

namespace seabed::showroom {

std::optional<bool> carLocked(int n) {
  const int32_t key = sb::prefs::getInt(keys::lockedCar(n));
  if (key != keys::kCarLocked && key != keys::kCarUnlocked) return std::nullopt;
  return key == keys::kCarLocked;
}

void stepCar(int32_t& shown, int delta, int count) {
  const int32_t to = shown + delta;
  if (shown < 0 || shown >= count || to < 0 || to >= count) return;
  shown = to;
  sb::prefs::setInt(keys::kSelectedCar, shown);
}

bool unlockCar(int n, int32_t price) {
  if (sb::prefs::getInt(keys::kCoins) < price) return false;
  const sb::prefs::Together together;  // the car and its price reach the file as one
  sb::prefs::setInt(keys::lockedCar(n), keys::kCarUnlocked);
  // An addition, so a reward paid meanwhile (or by another copy of the game) is
  // kept; a price set below zero must not wrap the balance round.
  sb::prefs::addInt(keys::kCoins, -int64_t{price});
  return true;
}

void greyModeButton(const ControlMode& mode, const ModeButtons& buttons) {
  buttons.accelerometer->interactable = mode.greyed != ModeButton::Accelerometer;
  buttons.steering->interactable = mode.greyed != ModeButton::Steering;
  buttons.control->interactable = mode.greyed != ModeButton::Control;
}

void setMode(ScreenSet set, int code, const ModeButtons& buttons) {
  auto mode = controlMode(set, code);
  if (!mode) return;
  applyControlMode(*mode);
  greyModeButton(*mode, buttons);
}

}  // namespace seabed::showroom
