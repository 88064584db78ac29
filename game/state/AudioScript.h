// The music and click-sound player a screen's scene carries (the first set's
// screens carry this one; AudioscriptSecond.h is the second set's twin). What it
// does is in MusicPlayer.h.
#pragma once

#include "engine/core/Core.h"
#include "game/state/MusicPlayer.h"

namespace seabed {

class AudioScript : public MusicPlayer<AudioScript> {
  SB_COMPONENT(AudioScript)

 public:
  // The last player that started; still names it after its scene is gone.
  static sb::Instance<AudioScript> instanceOfAudioScript;
};

}  // namespace seabed
