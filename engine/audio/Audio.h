// Audio: clips, sources, the listener, mixer groups and the output.
//
// Sources (AudioSource) on scene objects play clips (AudioClip) through mixer
// groups (AudioMixer) to the listener (AudioListener), whose master volume is
// global. The audio subsystem mixes everything in software: into the SDL audio
// device when there is a window, or into a silent output that mixes just the
// same, frame by frame, so that headless runs can measure what would be heard.
//
// Headless, each frame's endFrame mixes exactly the frames that its unscaled
// frame time covers (1/60 s at 44100 Hz: 735), so runs with a fixed frame time
// reproduce sample for sample. Sounds play on while the time scale is 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace sb::audio {

struct AudioConfig {
  bool headless = true;    // no window: mix into the silent output
  bool mute = false;       // --mute: no device either; everything else as usual
  int sampleRate = 44100;  // output frames per second, 8000..192000
};

// The audio subsystem. With a window (not headless, not muted) it opens the SDL
// audio device; if that fails it logs one line and mixes silently instead. The
// newest subsystem made is the one that mixes; making one resets the listener
// volume to 1 and the measurements below.
std::shared_ptr<Subsystem> makeAudioSubsystem(const AudioConfig& config = {});

// The listener's master volume, 0..1 (out-of-range values are clamped, NaN is 0).
// Global: it lasts across scene loads. 0 silences the output while every source
// keeps playing.
void setListenerVolume(float v);
float listenerVolume();

// True while the sound goes to a real device.
bool deviceOpen();
// Output frames per second.
int outputSampleRate();

// What the output was given, after the listener volume and the limit to -1..1:
// the largest absolute sample and the root mean square of the last mixed block
// (headless: the last frame), and the stereo frames mixed since the subsystem was made.
float lastMixedPeak();
float lastMixedRms();
uint64_t mixedFrames();
// Records everything mixed from now on; captureEnd returns it as interleaved
// stereo samples (L, R, L, R, ...) and stops recording.
void captureBegin();
std::vector<float> captureEnd();

}  // namespace sb::audio
