// The turbocharger of an engine: it spins up towards a speed that follows the
// engine's and adds up to powerModifier of extra torque at full speed.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

namespace seabed {

struct Engine;

struct Turbine {
  SB_RECORD(Turbine)

  float rpm = 0;
  float spinupSpeedMod = 0.5f;  // fraction of the remaining gap closed per second
  float maxRpm = 100000;
  float startRpm = 0;                     // engine speed above which it spins
  float powerModifier = 0.3f;             // extra torque fraction at maxRpm
  sb::Ref<sb::audio::AudioSource> sound;  // the whine

  // Every physics step, from the engine's, before the engine works.
  void Main(const Engine& engine);
};

}  // namespace seabed
