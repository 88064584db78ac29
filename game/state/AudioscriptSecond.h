// The music and click-sound player of the second set's screens: the twin of
// AudioScript (AudioScript.h), so that scenes of either set carry one of their own.
// What it does is in MusicPlayer.h.
#pragma once

#include "engine/core/Core.h"
#include "game/state/MusicPlayer.h"

namespace seabed {

class Audioscript : public MusicPlayer<Audioscript> {
  SB_COMPONENT(Audioscript)

 public:
  // The last player that started; still names it after its scene is gone.
  static sb::Instance<Audioscript> instanceOfAudioScript;
};

}  // namespace seabed
