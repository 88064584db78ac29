#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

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
  return data_ ? static_cast<float>(static_cast<double>(data_->frames) / data_->sampleRate) : 0.f;
}
const std::vector<float>& AudioClip::samples() const {
  return ready() ? data_->samples : kNoSamples;
}
bool AudioClip::ready() const {
  return data_ && data_->ready.load(std::memory_order_acquire);
}
bool AudioClip::waitReady(double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (data_ && !ready() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return ready();
}

namespace {

// The workers making clips: told to stop and joined when the program ends, so
// none outlives what it writes into.
class Workers {
 public:
  ~Workers() {
    stop_ = true;
    std::lock_guard lock(m_);
    for (auto& t : threads_)
      if (t.joinable()) t.join();
  }
  void start(std::function<void(const std::atomic<bool>&)> job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    job(stop_);  // a build without threads makes it at once
    return;
#endif
    std::lock_guard lock(m_);
    threads_.emplace_back([this, job = std::move(job)] { job(stop_); });
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::vector<std::thread> threads_;
};

Workers& workers() {
  static Workers w;
  return w;
}

}  // namespace

AudioClip makeClipLater(int64_t frames, int sampleRate, int channels, std::string name,
                        std::function<std::vector<float>(const std::atomic<bool>&)> make) {
  if ((channels != 1 && channels != 2) || sampleRate < 1000 || sampleRate > 384000 || frames < 0) {
    logLine("audio: cannot make clip \"" + name + "\": bad format");
    return {};
  }
  auto d = std::make_shared<detail::ClipData>();
  d->name = std::move(name);
  d->channels = channels;
  d->sampleRate = sampleRate;
  d->frames = frames;
  d->ready.store(false);
  workers().start([d, make = std::move(make)](const std::atomic<bool>& stop) {
    std::vector<float> s = make(stop);
    if (stop) return;
    if (s.size() != static_cast<size_t>(d->frames) * static_cast<size_t>(d->channels)) {
      logLine("audio: clip \"" + d->name + "\" was made with " + std::to_string(s.size()) +
              " samples, not " + std::to_string(d->frames * d->channels) + "; it stays silent");
      return;
    }
    for (float& v : s) v = std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
    d->samples = std::move(s);
    d->ready.store(true, std::memory_order_release);
  });
  return AudioClip(std::move(d));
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
