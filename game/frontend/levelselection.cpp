/*
 * Shows which levels are open and carries the player's choice into the gameplay scene. The stored
 * progress is read once on creation to set the locks; after that, a press passes its level number
 * through the stored setting, not through the scene load.
 */
#include "game/frontend/levelselection.h"

#include "engine/prefs/Prefs.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {

SB_REFLECT(levelselection) {
  r.field("levlock", &levelselection::levlock).field("loadingPanel", &levelselection::loadingPanel);
  r.op("LevelSelection", &levelselection::LevelSelection).op("back", &levelselection::back);
}

void levelselection::onCreate() {
  loadingPanel.setActive(false);
  sb::time::setTimeScale(1);
  // Overlay i guards level i + 1.
  const int32_t unlocked = sb::prefs::getInt(keys::kUnlockedLevels);
  // The array's length decides how many overlays are set; an open level has its overlay hidden.
  for (int i = 0; i < levlock.size(); ++i) levlock[i].setActive(!keys::levelOpen(unlocked, i + 1));
}

void levelselection::LevelSelection(int level) {
  loadingPanel.setActive(true);
  // Stored before the load is requested, so the choice is in place when the gameplay scene starts.
  sb::prefs::setInt(keys::kLevelNum, level);
  sb::scenes::load(ids::kCity);
}

void levelselection::back() {
  sb::scenes::load(ids::kCarSelection);
}

}  // namespace seabed
