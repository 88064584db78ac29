// Internal: the id of a source's voice in the mixer.
#pragma once

#include <cstdint>

namespace sb::audio::detail {

struct VoiceId {
  uint32_t index = 0;
  uint32_t gen = 0;  // 0: none
  bool valid() const { return gen != 0; }
};

}  // namespace sb::audio::detail
