/*
 * Defines the class-wide instance and registers the player, click source first.
 */
#include "game/state/AudioScript.h"

namespace seabed {

sb::Instance<AudioScript> AudioScript::instanceOfAudioScript;

SB_REFLECT(AudioScript) {
  reflectPlayer(r, false);
}

}  // namespace seabed
