// The per-frame sound refresh the screens share: the stored "audio" setting drives
// the audio listener volume (0: sound on, volume 1; 1: muted, volume 0).
#pragma once

#include <optional>

namespace seabed {

// Sets the listener volume from "audio" and returns whether sound is on; any
// other stored value leaves the volume alone and returns nullopt.
std::optional<bool> refreshListenerVolume();

}  // namespace seabed
