#include "game/state/AudioscriptSecond.h"

namespace seabed {

sb::Instance<Audioscript> Audioscript::instanceOfAudioScript;

namespace {
std::string clipText(const sb::audio::AudioClip& c) {
  return c.valid() ? c.name() : "null";
}
}  // namespace

SB_REFLECT(Audioscript) {
  r.readOnly("instanceOfAudioScript",
             [](const Audioscript&) {
               auto& i = Audioscript::instanceOfAudioScript;
               return i.empty() ? std::string("null") : i->destroyed() ? "destroyed" : "set";
             })
      .readOnly("bgMusic", [](const Audioscript& s) { return clipText(s.bgMusic); })
      .readOnly("buttonClick", [](const Audioscript& s) { return clipText(s.buttonClick); })
      .field("bgMusicAudioSource", &Audioscript::bgMusicAudioSource)
      .field("buttonClickSource", &Audioscript::buttonClickSource);
  r.op("playButtonClickSound", &Audioscript::playButtonClickSound);
}

void Audioscript::onCreate() {
  bgMusicAudioSource = getAudioSource(bgMusic, true, true, 0.4f);
  buttonClickSource = getAudioSource(buttonClick, false, false, 1.0f);
}

void Audioscript::onStart() {
  instanceOfAudioScript.set(*this);
  bgMusicAudioSource->play();
}

void Audioscript::playButtonClickSound() {
  buttonClickSource->play();
}

sb::Ref<sb::audio::AudioSource> Audioscript::getAudioSource(const sb::audio::AudioClip& clip,
                                                            bool loop, bool playAwake, float vol) {
  auto& s = object().add<sb::audio::AudioSource>();
  s.setClip(clip);
  s.setLoop(loop);
  s.setPlayOnAwake(playAwake);
  s.setVolume(vol);
  return s;
}

}  // namespace seabed
