// Internal: the sample data behind AudioClip handles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sb::audio::detail {

struct ClipData {
  std::string name;
  int channels = 1;
  int sampleRate = 44100;
  int64_t frames = 0;
  std::vector<float> samples;  // interleaved, frames * channels
};

}  // namespace sb::audio::detail
