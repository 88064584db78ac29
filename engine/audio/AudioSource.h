// A sound player on a scene object: plays one clip, once or looping, heard from
// the position of its object.
//
// Registered fields: clip (name, read-only), loop, volume, pitch, mute,
// spatialBlend, playOnAwake, minDistance, maxDistance, output (group path,
// read-only), isPlaying (read-only); operations Play and Stop.
//
// Lifecycle: when the source is switched on (created, or enabled again) it plays
// if playOnAwake is set; switching it off or destroying it stops it. play() on a
// source that is not created yet starts it when it is; on a disabled source or an
// inactive object it writes one log line and plays nothing.
//
// Out-of-range values are clamped where they are used and read back clamped,
// including values set through the registered fields.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceId.h"
#include "engine/core/Core.h"

namespace sb::audio {

inline constexpr float kMaxPitch = 10.f;

class AudioSource : public Component {
  SB_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  // Takes the settings, not the playback: the copy is silent until it plays.
  AudioSource(const AudioSource& o);

  const AudioClip& clip() const { return clip_; }
  // A different clip stops the source; play() starts the new one. An invalid clip
  // plays nothing.
  void setClip(AudioClip c);
  bool loop() const { return loop_; }
  void setLoop(bool on);
  // Linear gain 0..1 (1: the clip as recorded). A louder request is clamped to 1,
  // so a source can never play above its clip's level; negative and NaN give 0.
  float volume() const;
  void setVolume(float v);
  // Playback rate: 1 normal, 2 an octave up in half the time, 0 held silent.
  // Clamped to 0..kMaxPitch.
  float pitch() const;
  void setPitch(float p);
  // Muted: keeps playing (and advancing) but is not heard.
  bool mute() const { return mute_; }
  void setMute(bool on);
  // 0: heard the same everywhere (music, clicks). 1: fully positional, attenuated
  // with distance from the listener and panned. Clamped to 0..1.
  float spatialBlend() const;
  void setSpatialBlend(float b);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  // Within minDistance (metres, typically 1) a positional source is heard at full
  // volume; further away at minDistance / distance, no quieter than at
  // maxDistance (typically 500). minDistance is at least 0.01, maxDistance at
  // least minDistance.
  float minDistance() const;
  void setMinDistance(float d);
  float maxDistance() const;
  void setMaxDistance(float d);
  // The mixer group the sound goes through; none: straight to the listener.
  const MixerGroup& output() const { return output_; }
  void setOutput(MixerGroup g);

  // Plays the clip from its start; a source that is playing starts over.
  void play();
  void stop();
  bool isPlaying() const;
  // Seconds into the clip (at its own rate); 0 when stopped.
  float time() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend struct SourceSync;
  // Hands the current settings and the object's position to the mixer.
  void push();

  AudioClip clip_;
  bool loop_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;
  float spatialBlend_ = 0;
  bool playOnAwake_ = true;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  MixerGroup output_;
  detail::VoiceId voice_;
  bool pendingPlay_ = false;
};

// Lets the audio subsystem push every source once per frame.
struct SourceSync {
  static void push(AudioSource& s) { s.push(); }
};

}  // namespace sb::audio
