#include "game/session/finishpointCity.h"

#include "game/session/GhostRecorder.h"
#include "game/session/LevelProgress.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {

SB_REFLECT(finishpoint) {}

void finishpoint::onContactBegin(const sb::physics::Contact& contact) {
  if (!contact.otherObject.compareTag(ids::kTagCar)) return;
  runningLevelController().LevelClear();
  applyLevelClear(keys::kLevelNum, keys::kClearRewardFirstSet);
  noteClearForGhost();  // in the same frame, so in the same write as the payment
}

}  // namespace seabed
