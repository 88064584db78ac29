// The audio subsystem: pushes the scene's sources to the mixer once per frame
// and drives the mixer from the SDL audio thread or, headless, from endFrame.
#include "engine/audio/Audio.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/audio/Server.h"

namespace sb::audio {
namespace {

detail::Server& server() {
  return detail::Server::get();
}

// The subsystem that mixes: the newest one made.
std::atomic<uint64_t> currentOutput{0};
std::atomic<bool> deviceIsOpen{false};

// A browser lets a page's sound start only once the player has touched, clicked or
// pressed a key: until then the game mixes silently, and the device opens at the
// end of the frame after that first gesture (the page reports it).
#ifdef __EMSCRIPTEN__
constexpr bool kDeviceAtStart = false;
std::atomic<bool> playerGestured{false};
#else
constexpr bool kDeviceAtStart = true;
#endif

class AudioSubsystem : public Subsystem {
 public:
  explicit AudioSubsystem(const AudioConfig& c) : id_(++currentOutput), mute_(c.mute) {
    rate_ = c.sampleRate;
    if (rate_ < 8000 || rate_ > 192000) {
      logLine("audio: sample rate " + std::to_string(c.sampleRate) +
              " outside 8000..192000; using 44100");
      rate_ = 44100;
    }
    server().beginOutput(rate_);
    deviceIsOpen = false;
    wantDevice_ = !c.headless && !c.mute;
    if (wantDevice_ && kDeviceAtStart) openDevice();
  }
  ~AudioSubsystem() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (current()) deviceIsOpen = false;
  }
  AudioSubsystem(const AudioSubsystem&) = delete;
  AudioSubsystem& operator=(const AudioSubsystem&) = delete;

  const char* name() const override { return "audio"; }

  void endFrame() override {
    if (!current()) return;
    pushScene();
    if (device_ != 0) return;
#ifdef __EMSCRIPTEN__
    if (wantDevice_ && playerGestured) {
      wantDevice_ = false;
      openDevice();
      if (device_ != 0) return;
    }
#endif
    // Silent output: mix what this frame's time covers, counted from the start
    // so that rounding never drifts.
    elapsed_ += static_cast<double>(time::unscaledDeltaTime());
    auto due = static_cast<int64_t>(std::llround(elapsed_ * rate_)) - emitted_;
    // Nothing can hear it when muted or when no voice plays: the voices only move on.
    const bool silent = mute_ || !server().anyPlaying();
    while (due > 0) {
      int n = static_cast<int>(std::min<int64_t>(due, kChunk));
      if (silent) {
        server().advance(n);
        emitted_ += n;
        due -= n;
        continue;
      }
      buffer_.resize(2 * static_cast<size_t>(n));
      server().mix(buffer_.data(), n);
      emitted_ += n;
      due -= n;
    }
  }

 private:
  static constexpr int kChunk = 4096;

  bool current() const {
    return currentOutput.load() == id_;
  }

  static void pushScene() {
    detail::ListenerPose& pose = server().listener();
    pose = detail::ListenerPose{};
    for (auto& l : findAll<AudioListener>()) {
      if (!l->isActiveAndEnabled()) continue;
      pose.position = l->transform().position();
      pose.right = l->transform().right();
      break;
    }
    for (auto& s : findAll<AudioSource>())
      if (s->isActiveAndEnabled()) SourceSync::push(s.get());
  }

  void openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logLine(std::string("audio: no audio device (") + SDL_GetError() + "); mixing silently");
      return;
    }
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioSubsystem::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device wants, so the
    // callback always sees float stereo at our rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      logLine(std::string("audio: cannot open the audio device (") + SDL_GetError() +
              "); mixing silently");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    deviceIsOpen = true;
    SDL_PauseAudioDevice(device_, 0);
  }

  static void callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<AudioSubsystem*>(user);
    int frames = len / static_cast<int>(2 * sizeof(float));
    if (self->current())
      server().mix(reinterpret_cast<float*>(stream), frames);
    else
      std::memset(stream, 0, static_cast<size_t>(len));
  }

  const uint64_t id_;
  const bool mute_;
  bool wantDevice_ = false;  // opens when the platform allows (see kDeviceAtStart)
  int rate_ = 44100;
  SDL_AudioDeviceID device_ = 0;
  double elapsed_ = 0;
  int64_t emitted_ = 0;
  std::vector<float> buffer_;
};

}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void seabed_player_gesture() {
  sb::audio::playerGestured = true;
}
#endif

std::shared_ptr<Subsystem> makeAudioSubsystem(const AudioConfig& config) {
  return std::make_shared<AudioSubsystem>(config);
}

void setListenerVolume(float v) {
  server().setListenerVolume(v);
}
float listenerVolume() {
  return server().listenerVolume();
}
bool deviceOpen() {
  return deviceIsOpen.load();
}
int outputSampleRate() {
  return server().outputRate();
}
float lastMixedPeak() {
  return server().lastPeak();
}
float lastMixedRms() {
  return server().lastRms();
}
uint64_t mixedFrames() {
  return server().mixedFrames();
}
void captureBegin() {
  server().captureBegin();
}
std::vector<float> captureEnd() {
  return server().captureEnd();
}

}  // namespace sb::audio
