// What both music and click-sound players do (AudioScript for the first set's
// screens, Audioscript for the second's): the two classes stay, each with its own
// class-wide instance, and share this behaviour.
//
// When it is created a player adds two sources to its own object: the background
// music (looping, playing on creation, volume 0.4) and the button click (volume 1,
// silent until a button asks for it). It starts the music at start-up. It never
// reads the sound setting: the screens mute everything at once through the
// listener volume. A player lives and dies with its scene, so each scene that has
// one starts the music again from the beginning.
#pragma once

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

namespace seabed {

// Self is the player class; it declares `static sb::Instance<Self> instanceOfAudioScript`.
template <class Self>
class MusicPlayer : public sb::Component {
 public:
  sb::audio::AudioClip bgMusic;      // the music, looped
  sb::audio::AudioClip buttonClick;  // the click

  // Buttons: plays the click from its start (a click still sounding starts again).
  void playButtonClickSound() { buttonClickSource->play(); }

  void onCreate() override {
    bgMusicAudioSource = getAudioSource(bgMusic, true, true, 0.4f);
    buttonClickSource = getAudioSource(buttonClick, false, false, 1.0f);
  }
  void onStart() override {
    Self::instanceOfAudioScript.set(static_cast<Self&>(*this));
    bgMusicAudioSource->play();
  }

 protected:
  // The registered names both players share; the music's source first when
  // musicSourceFirst, as the second set's player lists them.
  static void reflectPlayer(sb::ClassBuilder<Self>& r, bool musicSourceFirst) {
    using Source = sb::Ref<sb::audio::AudioSource>;
    const auto music = static_cast<Source Self::*>(&Self::bgMusicAudioSource);
    const auto click = static_cast<Source Self::*>(&Self::buttonClickSource);
    r.readOnly("instanceOfAudioScript",
               [](const Self&) {
                 auto& i = Self::instanceOfAudioScript;
                 return i.empty() ? std::string("null") : i->destroyed() ? "destroyed" : "set";
               })
        .readOnly("bgMusic", [](const Self& s) { return clipText(s.bgMusic); })
        .readOnly("buttonClick", [](const Self& s) { return clipText(s.buttonClick); });
    if (musicSourceFirst)
      r.field("bgMusicAudioSource", music).field("buttonClickSource", click);
    else
      r.field("buttonClickSource", click).field("bgMusicAudioSource", music);
    r.op("playButtonClickSound", static_cast<void (Self::*)()>(&Self::playButtonClickSound));
  }

  sb::Ref<sb::audio::AudioSource> buttonClickSource;
  sb::Ref<sb::audio::AudioSource> bgMusicAudioSource;

 private:
  static std::string clipText(const sb::audio::AudioClip& c) {
    return c.valid() ? c.name() : "null";
  }
  // A source on this object with the clip and settings (vol 0..1).
  sb::Ref<sb::audio::AudioSource> getAudioSource(const sb::audio::AudioClip& clip, bool loop,
                                                 bool playAwake, float vol) {
    auto& s = object().template add<sb::audio::AudioSource>();
    s.setClip(clip);
    s.setLoop(loop);
    s.setPlayOnAwake(playAwake);
    s.setVolume(vol);
    return s;
  }
};

}  // namespace seabed
