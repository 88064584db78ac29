/*
 * Fails the level on contact with the car; the tag test comes first, so other objects log nothing.
 */
#include "game/session/waterhit.h"

#include "game/session/LevelProgress.h"
#include "game/state/Identifiers.h"

namespace seabed {

SB_REFLECT(waterhit) {}

void waterhit::onContactBegin(const sb::physics::Contact& contact) {
  if (!contact.otherObject.compareTag(ids::kTagCar)) return;
  sb::logLine("aa gya");
  runningLevelController().LevelFailed();
}

}  // namespace seabed
