#include "game/state/AudioScript.h"

namespace seabed {

sb::Instance<AudioScript> AudioScript::instanceOfAudioScript;

namespace {
std::string clipText(const sb::audio::AudioClip& c) {
  return c.valid() ? c.name() : "null";
}
}  // namespace

SB_REFLECT(AudioScript) {
  r.readOnly("instanceOfAudioScript",
             [](const AudioScript&) {
               auto& i = AudioScript::instanceOfAudioScript;
               return i.empty() ? std::string("null") : i->destroyed() ? "destroyed" : "set";
             })
      .readOnly("bgMusic", [](const AudioScript& s) { return clipText(s.bgMusic); })
      .readOnly("buttonClick", [](const AudioScript& s) { return clipText(s.buttonClick); })
      .field("buttonClickSource", &AudioScript::buttonClickSource)
      .field("bgMusicAudioSource", &AudioScript::bgMusicAudioSource);
  r.op("playButtonClickSound", &AudioScript::playButtonClickSound);
}

void AudioScript::onCreate() {
  bgMusicAudioSource = getAudioSource(bgMusic, true, true, 0.4f);
  buttonClickSource = getAudioSource(buttonClick, false, false, 1.0f);
}

void AudioScript::onStart() {
  instanceOfAudioScript.set(*this);
  bgMusicAudioSource->play();
}

void AudioScript::playButtonClickSound() {
  buttonClickSource->play();
}

sb::Ref<sb::audio::AudioSource> AudioScript::getAudioSource(const sb::audio::AudioClip& clip,
                                                            bool loop, bool playAwake, float vol) {
  auto& s = object().add<sb::audio::AudioSource>();
  s.setClip(clip);
  s.setLoop(loop);
  s.setPlayOnAwake(playAwake);
  s.setVolume(vol);
  return s;
}

}  // namespace seabed
