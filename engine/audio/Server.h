// Internal: the software mixer that every output drives.
//
// Sources own voices here. The main thread writes a voice's parameters and
// starts or stops it; the output (the SDL audio thread, or the main thread when
// headless) calls mix(), which reads the parameters and advances the playback
// positions. One mutex guards the voices and the measurements, held by mix()
// for one block and by each main-thread call for a few assignments.
#pragma once

#include "engine/core/SlotPool.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/ClipData.h"
#include "engine/audio/MixerData.h"
#include "engine/audio/VoiceId.h"
#include "engine/math/Math.h"

namespace sb::audio::detail {

// What a source asks of its voice.
struct VoiceParams {
  std::shared_ptr<const ClipData> clip;
  std::shared_ptr<GroupNode> group;
  bool loop = false;
  bool mute = false;
  float pitch = 1;  // playback rate, 0..kMaxPitch
  // Per-channel gain: volume times distance attenuation, with the pan applied.
  float gainLeft = 1, gainRight = 1;
};

// Where the listener is, for spatial gains. Main thread only.
struct ListenerPose {
  Vec3 position;
  Vec3 right{1, 0, 0};
};

struct Gains {
  float left = 1, right = 1;
};

// Gains of a source heard by the listener: distance attenuation (minDistance /
// distance, held at 1 inside minDistance and at its maxDistance value beyond it)
// and a pan towards the side the source is on, both faded in by spatialBlend.
Gains spatialGains(float volume, float spatialBlend, float minDistance, float maxDistance,
                   Vec3 source, const ListenerPose& listener);

class Server {
 public:
  static Server& get();

  VoiceId createVoice();
  void releaseVoice(VoiceId id);
  void setParams(VoiceId id, VoiceParams p);
  void play(VoiceId id);  // from the first frame; plays nothing without a clip
  void stop(VoiceId id);
  bool playing(VoiceId id) const;
  double position(VoiceId id) const;  // clip frames played

  // Mixes `frames` stereo frames (interleaved) at the output rate into out,
  // scaled by the listener volume and limited to -1..1. Any one thread at a time.
  void mix(float* out, int frames);
  // Moves every playing voice on by `frames` output frames as mix would, without
  // making a sound (one-shots end where they would); the last block reads silent.
  // While a capture runs it mixes instead, so the capture misses nothing.
  void advance(int frames);
  // Some voice is playing.
  bool anyPlaying() const;

  // A fresh output: new rate, measurements cleared, listener volume 1.
  void beginOutput(int sampleRate);
  int outputRate() const { return rate_.load(); }

  void setListenerVolume(float v);
  float listenerVolume() const { return listenerVolume_.load(); }
  ListenerPose& listener() { return listener_; }

  float lastPeak() const;
  float lastRms() const;
  uint64_t mixedFrames() const;
  void captureBegin();
  std::vector<float> captureEnd();

 private:
  struct Voice {
    bool playing = false;
    bool fresh = true;  // gains jump to their targets on the next block
    double pos = 0;
    float curLeft = 0, curRight = 0;
    VoiceParams p;
  };
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  void mixVoice(Voice& v, float* out, int frames, int rate);

  mutable std::mutex m_;
  SlotPool<Voice> voices_;
  std::atomic<int> rate_{44100};
  std::atomic<float> listenerVolume_{1.f};
  ListenerPose listener_;
  float peak_ = 0, rms_ = 0;
  uint64_t mixed_ = 0;
  std::optional<std::vector<float>> capture_;
};

}  // namespace sb::audio::detail
