#include "game/session/FinishPoint.h"

#include "game/session/GhostRecorder.h"
#include "game/session/LevelProgress.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {

SB_REFLECT(FinishPoint) {}

void FinishPoint::onContactBegin(const sb::physics::Contact& contact) {
  if (!contact.otherObject.compareTag(ids::kTagCar)) return;
  runningLevelController().LevelClear();
  applyLevelClear(keys::kLevelNumB, keys::kClearRewardSecondSet);
  noteClearForGhost();  // in the same frame, so in the same write as the payment
}

}  // namespace seabed
