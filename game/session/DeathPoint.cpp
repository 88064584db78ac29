/*
 * Turns a tagged car collider's entry into a LevelFailed call on the running controller, keeping
 * no state itself.
 */
#include "game/session/DeathPoint.h"

#include "game/session/LevelProgress.h"
#include "game/state/Identifiers.h"

namespace seabed {

SB_REFLECT(DeathPoint) {}

void DeathPoint::onTriggerEntry(sb::Collider& entering) {
  if (!entering.object().compareTag(ids::kTagCar)) return;
  runningLevelController().LevelFailed();
}

}  // namespace seabed
