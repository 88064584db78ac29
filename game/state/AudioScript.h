// The music and click-sound player a screen's scene carries (the first set's
// screens carry this one; AudioscriptSecond.h is the second set's twin).
//
// When it is created it adds two sources to its own object: the background music
// (looping, playing on creation, volume 0.4) and the button click (volume 1, silent
// until a button asks for it). It starts the music at start-up. It never reads the
// sound setting: the screens mute everything at once through the listener volume.
// A player lives and dies with its scene, so each scene that has one starts the
// music again from the beginning.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

namespace seabed {

class AudioScript : public sb::Component {
  SB_COMPONENT(AudioScript)

 public:
  // The last player that started; still names it after its scene is gone.
  static sb::Instance<AudioScript> instanceOfAudioScript;
  sb::audio::AudioClip bgMusic;      // the music, looped
  sb::audio::AudioClip buttonClick;  // the click

  // Buttons: plays the click from its start (a click still sounding starts again).
  void playButtonClickSound();

  void onCreate() override;
  void onStart() override;

 private:
  // A source on this object with the clip and settings (vol 0..1).
  sb::Ref<sb::audio::AudioSource> getAudioSource(const sb::audio::AudioClip& clip, bool loop,
                                                 bool playAwake, float vol);

  sb::Ref<sb::audio::AudioSource> buttonClickSource;
  sb::Ref<sb::audio::AudioSource> bgMusicAudioSource;
};

}  // namespace seabed
