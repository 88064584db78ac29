/*
 * One read of the stored setting decides both the volume and the returned flag, so a caller's
 * buttons agree with the volume.
 */
#include "game/frontend/SoundSetting.h"

#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"

namespace seabed {

std::optional<bool> refreshListenerVolume() {
  switch (sb::prefs::getInt(keys::kAudio)) {
    case 0:
      sb::audio::setListenerVolume(1.0f);
      return true;
    case 1:
      sb::audio::setListenerVolume(0.0f);
      return false;
    default:
      return std::nullopt;
  }
}

}  // namespace seabed
