// Internal: the sample data behind AudioClip handles.
#pragma once

#include <atomic>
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
  // False while a worker is still making the samples (nothing reads them then);
  // set once they are in, after which they never change.
  std::atomic<bool> ready{true};
};

}  // namespace sb::audio::detail
