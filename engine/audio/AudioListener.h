// The ears of the scene: spatial sources are attenuated by their distance from
// this component's object and panned by which side of it they are on. Usually
// on the camera. With several, the first active one (in creation order) hears;
// with none, the listener stands at the world origin facing +Z.
//
// The listener volume (setListenerVolume in Audio.h) is global, not a field of
// this component: it lasts across scene loads whether or not a listener exists.
#pragma once

#include "engine/core/Core.h"

namespace sb::audio {

class AudioListener : public Component {
  SB_COMPONENT(AudioListener)

 public:
  AudioListener() = default;
};

}  // namespace sb::audio
