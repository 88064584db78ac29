#include "engine/audio/Server.h"

#include <algorithm>
#include <cmath>

namespace sb::audio::detail {
namespace {

// Gain changes (volume, distance, group) glide over this many frames (~6 ms at
// 44.1 kHz) so that the per-step volume of an engine sound does not crackle.
constexpr int kRampFrames = 256;
// How far a fully positional source at the listener's side pans: the far ear
// keeps 40 %, which sounds placed without dropping out on headphones.
constexpr float kPanWidth = 0.6f;

}  // namespace

// A source 4 m to the right, with volume 1, blend 1 and distances 1 and 500, has attenuation 1 / 4
// = 0.25 and pan 0.6, so the right gain is 0.25 and the left 0.25 * 0.4 = 0.1.
Gains spatialGains(float volume, float blend, float minD, float maxD, Vec3 source,
                   const ListenerPose& listener) {
  minD = std::max(minD, 0.01f);
  // std::clamp below needs its lower limit not to exceed the upper one.
  maxD = std::max(maxD, minD);
  Vec3 d = source - listener.position;
  float dist = d.length();
  float attenuation = minD / std::clamp(dist, minD, maxD);
  // Blend fades between no attenuation and all of it: 0.25 at blend 0.5 gives 1 - 0.75 * 0.5 =
  // 0.625.
  float gain = volume * (1.f + (attenuation - 1.f) * blend);
  // A source on top of the listener has no direction, and dividing by its distance could give NaN,
  // so it stays centred.
  float pan = dist > 1e-4f ? blend * kPanWidth * dot(d / dist, listener.right) : 0.f;
  return {gain * (pan > 0 ? 1.f - pan : 1.f), gain * (pan < 0 ? 1.f + pan : 1.f)};
}

Server& Server::get() {
  static Server s;
  return s;
}

// Takes no lock: m_ is not recursive, so the caller must already hold it, and keep it while using
// the pointer.
Server::Voice* Server::find(VoiceId id) {
  return voices_.get(id.index, id.gen);
}
const Server::Voice* Server::find(VoiceId id) const {
  return const_cast<Server*>(this)->find(id);
}

VoiceId Server::createVoice() {
  std::lock_guard lock(m_);
  auto h = voices_.add(Voice{});
  return {h.index, h.gen};
}

void Server::releaseVoice(VoiceId id) {
  std::lock_guard lock(m_);
  voices_.remove(id.index, id.gen);  // the slot's Voice{} lets go of the clip and the group
}

void Server::setParams(VoiceId id, VoiceParams p) {
  std::lock_guard lock(m_);
  if (Voice* v = find(id)) {
    // Compared before the move below overwrites the old clip. Pushing the same clip again leaves
    // playback running.
    if (v->p.clip != p.clip) {  // another clip: start over, silent until played
      v->playing = false;
      v->pos = 0;
    }
    v->p = std::move(p);
  }
}

void Server::play(VoiceId id) {
  std::lock_guard lock(m_);
  if (Voice* v = find(id)) {
    v->pos = 0;
    // Without this a restarted voice would glide from the gains it last had instead of starting at
    // the new ones.
    v->fresh = true;
    // Reads the clip already in the voice, so setParams() has to come before play().
    v->playing = v->p.clip && v->p.clip->frames > 0;
  }
}

void Server::stop(VoiceId id) {
  std::lock_guard lock(m_);
  if (Voice* v = find(id)) {
    v->playing = false;
    v->pos = 0;
  }
}

bool Server::playing(VoiceId id) const {
  std::lock_guard lock(m_);
  const Voice* v = find(id);
  return v && v->playing;
}

double Server::position(VoiceId id) const {
  std::lock_guard lock(m_);
  const Voice* v = find(id);
  return v ? v->pos : 0.0;
}

void Server::mixVoice(Voice& v, float* out, int frames, int rate) {
  // The caller must have checked that the clip exists and has frames, and that the block is not
  // empty; the ramp below divides by its length.
  const ClipData& c = *v.p.clip;
  float group = effectiveGain(v.p.group.get());
  float targetL = v.p.mute ? 0.f : v.p.gainLeft * group;
  float targetR = v.p.mute ? 0.f : v.p.gainRight * group;
  if (v.fresh) {
    v.curLeft = targetL, v.curRight = targetR;
    v.fresh = false;
  }
  // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by 0.5.
  double step = static_cast<double>(v.p.pitch) * c.sampleRate / rate;
  if (step <= 0) {  // a stopped tape: no sound, no progress
    v.curLeft = targetL, v.curRight = targetR;
    return;
  }
  int ramp = std::min(frames, kRampFrames);
  float dl = (targetL - v.curLeft) / static_cast<float>(ramp);
  float dr = (targetR - v.curRight) / static_cast<float>(ramp);
  const int64_t n = c.frames;
  const float* s = c.samples.data();
  const bool stereo = c.channels == 2;
  for (int i = 0; i < frames; ++i) {
    if (v.pos >= static_cast<double>(n)) {
      if (!v.p.loop) break;
      // fmod keeps the fraction and copes with a step longer than the clip: position 100.5 in 100
      // frames becomes 0.5.
      v.pos = std::fmod(v.pos, static_cast<double>(n));
    }
    if (i < ramp) {
      // The last ramp step assigns the target itself, so rounding in the repeated additions leaves
      // no error behind.
      v.curLeft = i + 1 == ramp ? targetL : v.curLeft + dl;
      v.curRight = i + 1 == ramp ? targetR : v.curRight + dr;
    }
    auto a = static_cast<int64_t>(v.pos);
    float f = static_cast<float>(v.pos - static_cast<double>(a));
    // The sample to interpolate towards. At the last frame a loop uses its first frame, which
    // keeps the seam smooth, and a one-shot uses silence.
    int64_t b = a + 1 < n ? a + 1 : (v.p.loop ? 0 : -1);
    float l0, r0, l1 = 0, r1 = 0;
    if (stereo) {
      l0 = s[2 * a], r0 = s[2 * a + 1];
      if (b >= 0) l1 = s[2 * b], r1 = s[2 * b + 1];
    } else {
      l0 = r0 = s[a];
      if (b >= 0) l1 = r1 = s[b];
    }
    out[2 * i] += (l0 + (l1 - l0) * f) * v.curLeft;
    out[2 * i + 1] += (r0 + (r1 - r0) * f) * v.curRight;
    v.pos += step;
  }
}

void Server::mix(float* out, int frames) {
  std::lock_guard lock(m_);
  std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.f);
  if (frames <= 0) return;
  int rate = rate_.load();
  voices_.forEach([&](uint32_t, uint32_t, Voice& v) {
    if (!v.playing) return;
    if (!v.p.clip || v.p.clip->frames == 0) {
      v.playing = false;
      return;
    }
    if (!v.p.clip->ready.load(std::memory_order_acquire)) return;  // waits at its first frame
    mixVoice(v, out, frames, rate);
    // A one-shot ends as soon as its last frame is played, not a block later.
    if (!v.p.loop && v.pos >= static_cast<double>(v.p.clip->frames)) v.playing = false;
  });
  float master = listenerVolume_.load();
  float peak = 0;
  double sum = 0;
  for (int i = 0; i < 2 * frames; ++i) {
    float x = std::clamp(out[i] * master, -1.f, 1.f);
    out[i] = x;
    peak = std::max(peak, std::abs(x));
    sum += static_cast<double>(x) * x;
  }
  peak_ = peak;
  rms_ = static_cast<float>(std::sqrt(sum / (2.0 * frames)));
  mixed_ += static_cast<uint64_t>(frames);
  if (capture_) capture_->insert(capture_->end(), out, out + 2 * frames);
}

void Server::advance(int frames) {
  std::unique_lock lock(m_);
  if (frames <= 0) return;
  if (capture_) {
    lock.unlock();
    std::vector<float> scratch(2 * static_cast<size_t>(frames));
    return mix(scratch.data(), frames);
  }
  int rate = rate_.load();
  voices_.forEach([&](uint32_t, uint32_t, Voice& v) {
    if (!v.playing) return;
    if (!v.p.clip || v.p.clip->frames == 0) {
      v.playing = false;
      return;
    }
    if (!v.p.clip->ready.load(std::memory_order_acquire)) return;  // waits at its first frame
    double step = static_cast<double>(v.p.pitch) * v.p.clip->sampleRate / rate;
    if (step <= 0) return;
    const auto n = static_cast<double>(v.p.clip->frames);
    v.pos += step * frames;
    if (v.p.loop)
      v.pos = std::fmod(v.pos, n);
    else if (v.pos >= n)
      v.playing = false;
  });
  peak_ = rms_ = 0;
  mixed_ += static_cast<uint64_t>(frames);
}

bool Server::anyPlaying() const {
  std::lock_guard lock(m_);
  bool any = false;
  voices_.forEach([&](uint32_t, uint32_t, const Voice& v) { any = any || v.playing; });
  return any;
}

void Server::beginOutput(int sampleRate) {
  std::lock_guard lock(m_);
  // Voices are left as they are; their step is worked out from the rate for each block, so they
  // carry on at the right speed.
  rate_ = sampleRate;
  listenerVolume_ = 1.f;
  peak_ = rms_ = 0;
  mixed_ = 0;
  capture_.reset();
}

void Server::setListenerVolume(float v) {
  listenerVolume_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

float Server::lastPeak() const {
  std::lock_guard lock(m_);
  return peak_;
}
float Server::lastRms() const {
  std::lock_guard lock(m_);
  return rms_;
}
uint64_t Server::mixedFrames() const {
  std::lock_guard lock(m_);
  return mixed_;
}
void Server::captureBegin() {
  std::lock_guard lock(m_);
  // Starting again during a capture drops what was gathered so far.
  capture_.emplace();
}
std::vector<float> Server::captureEnd() {
  std::lock_guard lock(m_);
  // Gives an empty vector when no capture is running.
  std::vector<float> out = capture_ ? std::move(*capture_) : std::vector<float>{};
  capture_.reset();
  return out;
}

}  // namespace sb::audio::detail
