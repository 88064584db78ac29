#include "game/session/finishpointCity.h"

#include "engine/prefs/Prefs.h"

#include "game/session/GhostRecorder.h"
#include "game/session/LevelProgress.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {

SB_REFLECT(finishpoint) {}

void finishpoint::onContactBegin(const sb::physics::Contact& contact) {
  if (!contact.otherObject.compareTag(ids::kTagCar)) return;
  runningLevelController().LevelClear();
  // The clear's unlock, coins, best time and ghost reach the file as one write.
  const sb::prefs::Together together;
  applyLevelClear(keys::kLevelNum, keys::kClearRewardFirstSet);
  noteClearForGhost();
}

}  // namespace seabed
