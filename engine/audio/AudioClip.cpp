/*
 * Builds clips from raw samples and answers queries about them. makeClip checks and cleans its
 * input before wrapping it in shared data, so the accessors need only ask whether there is data at
 * all; an invalid clip answers with zeros or empties.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipData.h"
#include "engine/core/Log.h"

namespace sb::audio {
namespace {

// Let the accessors return a reference even when a clip has no data.
const std::string kNoName;
const std::vector<float> kNoSamples;

}  // namespace

const std::string& AudioClip::name() const {
  return data_ ? data_->name : kNoName;
}
int AudioClip::channels() const {
  return data_ ? data_->channels : 0;
}
int AudioClip::sampleRate() const {
  return data_ ? data_->sampleRate : 0;
}
int64_t AudioClip::frames() const {
  return data_ ? data_->frames : 0;
}
float AudioClip::length() const {
  // Divides in double before narrowing: 22050 frames at 44100 give 0.5 s.
  return data_ ? static_cast<float>(static_cast<double>(data_->frames) / data_->sampleRate) : 0.f;
}
const std::vector<float>& AudioClip::samples() const {
  return data_ ? data_->samples : kNoSamples;
}

AudioClip makeClip(std::vector<float> samples, int sampleRate, int channels, std::string name) {
  std::string why;
  // The channel test must come first, because the last test divides by channels.
  if (channels != 1 && channels != 2)
    why = std::to_string(channels) + " channels (1 or 2 are supported)";
  else if (sampleRate < 1000 || sampleRate > 384000)
    why = "sample rate " + std::to_string(sampleRate) + " outside 1000..384000";
  else if (samples.size() % static_cast<size_t>(channels) != 0)
    why = std::to_string(samples.size()) + " samples are not a whole number of frames";
  if (!why.empty()) {
    logLine("audio: cannot make clip \"" + name + "\": " + why);
    return {};
  }
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
  auto d = std::make_shared<detail::ClipData>();
  d->name = std::move(name);
  d->channels = channels;
  d->sampleRate = sampleRate;
  // Counted before the move below empties samples; 6 stereo samples make 3 frames.
  d->frames = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
  d->samples = std::move(samples);
  return AudioClip(std::move(d));
}

}  // namespace sb::audio
