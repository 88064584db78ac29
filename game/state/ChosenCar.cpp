#include "game/state/ChosenCar.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"

namespace seabed {

bool carOpen(int index) {
  if (index < keys::kFirstLockedCar || index > keys::kLastLockedCar) return true;
  return sb::prefs::getInt(keys::lockedCar(index)) == keys::kCarUnlocked;
}

void browsedCar(int from, int to) {
  if (carOpen(from) && !carOpen(to)) sb::prefs::setInt(keys::kLastOpenCar, from);
}

int settleChosenCar() {
  const int chosen = sb::prefs::getInt(keys::kSelectedCar);
  if (carOpen(chosen)) return chosen;
  int fallback = sb::prefs::getInt(keys::kLastOpenCar);
  if (fallback < 0 || fallback > keys::kLastLockedCar || !carOpen(fallback)) fallback = 0;
  sb::prefs::setInt(keys::kSelectedCar, fallback);
  sb::logLine("car " + std::to_string(chosen) + " is locked: the level starts with car " +
              std::to_string(fallback) + ", the last open car chosen");
  return fallback;
}

}  // namespace seabed
