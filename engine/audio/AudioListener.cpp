/*
 * Registers the listener component with reflection, under no fields or operations.
 */
#include "engine/audio/AudioListener.h"

namespace sb::audio {

SB_REFLECT(AudioListener) {}

}  // namespace sb::audio
