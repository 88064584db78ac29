/*
 * Turns a component's settings into the parameters of a voice held by the mixing server. A setter
 * that affects the sound stores its value and calls push(), which reads the clamped settings,
 * works out the gains for the object's position and hands them over. The voice exists from
 * onCreate() to onDestroy(); outside that span push() does nothing. Registered fields bind to the
 * raw members, so the getters clamp on each read.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Server.h"

namespace sb::audio {
namespace {

float clampOr(float v, float lo, float hi, float nanValue) {
  return std::isnan(v) ? nanValue : std::clamp(v, lo, hi);
}

detail::Server& server() {
  return detail::Server::get();
}

}  // namespace

SB_REFLECT(AudioSource) {
  r.readOnly("clip", [](const AudioSource& s) { return s.clip_ ? s.clip_.name() : "null"; });
  r.field("loop", &AudioSource::loop_);
  r.field("volume", &AudioSource::volume_);
  r.field("pitch", &AudioSource::pitch_);
  r.field("mute", &AudioSource::mute_);
  r.field("spatialBlend", &AudioSource::spatialBlend_);
  r.field("playOnAwake", &AudioSource::playOnAwake_);
  r.field("minDistance", &AudioSource::minDistance_);
  r.field("maxDistance", &AudioSource::maxDistance_);
  r.readOnly("output", [](const AudioSource& s) { return s.output_ ? s.output_.path() : "null"; });
  r.readOnly("isPlaying", [](const AudioSource& s) { return s.isPlaying() ? "true" : "false"; });
  r.op("Play", &AudioSource::play);
  r.op("Stop", &AudioSource::stop);
}

// voice_ and pendingPlay_ are left at their defaults. If the voice id were copied, two sources
// would steer one voice, and destroying either would release it for both.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip_(o.clip_),
      loop_(o.loop_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      mute_(o.mute_),
      spatialBlend_(o.spatialBlend_),
      playOnAwake_(o.playOnAwake_),
      minDistance_(o.minDistance_),
      maxDistance_(o.maxDistance_),
      output_(o.output_) {}

float AudioSource::volume() const {
  return clampOr(volume_, 0.f, 1.f, 0.f);
}
float AudioSource::pitch() const {
  return clampOr(pitch_, 0.f, kMaxPitch, 1.f);
}
float AudioSource::spatialBlend() const {
  return clampOr(spatialBlend_, 0.f, 1.f, 0.f);
}
float AudioSource::minDistance() const {
  return clampOr(minDistance_, 0.01f, INFINITY, 1.f);
}
float AudioSource::maxDistance() const {
  // Never below minDistance(): a stored 2 with a minimum of 5 reads as 5.
  return std::max(minDistance(), clampOr(maxDistance_, 0.f, INFINITY, 500.f));
}

void AudioSource::setClip(AudioClip c) {
  clip_ = std::move(c);
  push();
}
void AudioSource::setLoop(bool on) {
  loop_ = on;
  push();
}
void AudioSource::setVolume(float v) {
  volume_ = v;
  // Stores the raw value, then reads it back through the getter, so the limits are written in one
  // place.
  volume_ = volume();
  push();
}
void AudioSource::setPitch(float p) {
  pitch_ = p;
  pitch_ = pitch();
  push();
}
void AudioSource::setMute(bool on) {
  mute_ = on;
  push();
}
void AudioSource::setSpatialBlend(float b) {
  spatialBlend_ = b;
  spatialBlend_ = spatialBlend();
  push();
}
void AudioSource::setMinDistance(float d) {
  minDistance_ = d;
  minDistance_ = minDistance();
  push();
}
void AudioSource::setMaxDistance(float d) {
  // Keeps the raw value, unlike the other setters, because its lower limit moves with minDistance.
  // A maximum of 2 set while the minimum is 5 reads as 5, and as 2 once the minimum drops to 1.
  maxDistance_ = d;
  push();
}
void AudioSource::setOutput(MixerGroup g) {
  output_ = std::move(g);
  push();
}

void AudioSource::push() {
  if (!voice_.valid() || destroyed()) return;
  detail::VoiceParams p;
  p.clip = clip_.data();
  p.group = output_.node();
  p.loop = loop_;
  p.mute = mute_;
  p.pitch = pitch();
  // The gains are fixed here for the current positions, so a moving source or listener is only
  // heard to move when push() runs again.
  auto g = detail::spatialGains(volume(), spatialBlend(), minDistance(), maxDistance(),
                                transform().position(), server().listener());
  p.gainLeft = g.left;
  p.gainRight = g.right;
  server().setParams(voice_, std::move(p));
}

void AudioSource::play() {
  if (destroyed()) return;
  if (!enabled() || !object().activeInHierarchy()) {
    logLine("audio: cannot play the disabled audio source on " + object().path());
    return;
  }
  if (!voice_.valid()) {  // not created yet: it starts when it is
    pendingPlay_ = true;
    return;
  }
  // Pushing first gives the voice its current clip and gains, which the server needs when it
  // starts.
  push();
  server().play(voice_);
}

void AudioSource::stop() {
  // Cancels a play() made before the voice was created.
  pendingPlay_ = false;
  server().stop(voice_);
}

bool AudioSource::isPlaying() const {
  return pendingPlay_ || server().playing(voice_);
}

float AudioSource::time() const {
  if (!clip_ || !server().playing(voice_)) return 0.f;
  // The position counts clip frames, so pitch does not enter: frame 22050 of a 44100 Hz clip is
  // 0.5 s.
  return static_cast<float>(server().position(voice_) / clip_.sampleRate());
}

void AudioSource::onCreate() {
  voice_ = server().createVoice();
}

void AudioSource::onEnable() {
  bool start = playOnAwake_ || pendingPlay_;
  // The request is used up here, so the next enable depends on playOnAwake_ alone.
  pendingPlay_ = false;
  push();
  if (start) server().play(voice_);
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onDestroy() {
  server().releaseVoice(voice_);
  voice_ = {};
  pendingPlay_ = false;
}

}  // namespace sb::audio
