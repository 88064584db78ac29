// Audio clips: immutable PCM sound, loaded from a WAV file or made in code.
//
// A clip is a cheap handle; copies share the same sample data, which never
// changes once made, so a clip can be handed to any number of sources (and to
// the mixing thread) without copying. A failed load gives an invalid clip and
// one log line; an invalid clip on a source plays nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sb::audio {

namespace detail {
struct ClipData;
}

class AudioClip {
 public:
  AudioClip() = default;  // invalid: no samples

  bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }
  bool operator==(const AudioClip& o) const { return data_ == o.data_; }

  const std::string& name() const;  // "" when invalid
  int channels() const;             // 1 (mono) or 2 (stereo); 0 when invalid
  int sampleRate() const;           // frames per second, e.g. 44100; 0 when invalid
  int64_t frames() const;           // sample frames (one sample per channel each)
  float length() const;             // seconds
  // Interleaved samples in -1..1 (L, R, L, R, ... for stereo); empty when invalid
  // or not ready.
  const std::vector<float>& samples() const;
  // Its samples are in: always, but for a clip made on a worker (makeClipLater),
  // which plays nothing until then.
  bool ready() const;
  // Waits until ready, up to `seconds`; whether it is (tools and tests).
  bool waitReady(double seconds = 30) const;

  // The shared data, for the mixer.
  const std::shared_ptr<const detail::ClipData>& data() const { return data_; }

 private:
  friend AudioClip makeClip(std::vector<float>, int, int, std::string);
  friend AudioClip makeClipLater(int64_t, int, int, std::string,
                                 std::function<std::vector<float>(const std::atomic<bool>&)>);
  explicit AudioClip(std::shared_ptr<const detail::ClipData> d) : data_(std::move(d)) {}
  std::shared_ptr<const detail::ClipData> data_;
};

// A clip from interleaved float samples. channels must be 1 or 2, sampleRate
// 1000..384000 and the sample count a whole number of frames; otherwise the clip
// is invalid and one line is logged. Samples outside -1..1 are clamped and
// non-finite ones become 0, so a clip can never blow up the mix.
AudioClip makeClip(std::vector<float> samples, int sampleRate, int channels, std::string name);

// A clip of `frames` frames whose samples `make` produces on a worker thread, so
// that a long synthesis does not hold up the frame. Until they are in the clip
// plays nothing, and a source told to play it starts from its first frame once
// they are. `make` should give up (return nothing) when its stop flag is set: the
// program is closing. Samples of another length leave the clip silent, with one
// log line.
AudioClip makeClipLater(int64_t frames, int sampleRate, int channels, std::string name,
                        std::function<std::vector<float>(const std::atomic<bool>& stop)> make);

// Reads a RIFF/WAVE file: integer PCM of 8, 16, 24 or 32 bits or 32-bit float,
// mono or stereo (also in the extensible header form). The clip is named after
// the file's stem. Anything else (missing, truncated, corrupt, unsupported) gives
// an invalid clip and one log line naming the file and the reason.
AudioClip loadWav(const std::filesystem::path& path);

// Writes the clip as 16-bit PCM WAV (to listen to the synthesised sounds, or to
// make test files). False, with one log line, when the clip is invalid or the
// file cannot be written.
bool saveWav(const AudioClip& clip, const std::filesystem::path& path);

}  // namespace sb::audio
