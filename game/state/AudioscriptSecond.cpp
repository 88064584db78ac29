/*
 * Defines the class-wide instance and registers the player, music source first.
 */
#include "game/state/AudioscriptSecond.h"

namespace seabed {

sb::Instance<Audioscript> Audioscript::instanceOfAudioScript;

SB_REFLECT(Audioscript) {
  reflectPlayer(r, true);
}

}  // namespace seabed
