// The engine's hum: a looping synthesised engine note on the car body whose pitch
// follows the gearbox's `currentPitch` (1 at idle, up to maxPitch at the top of a
// gear) and whose volume rises with the throttle.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

namespace seabed {

class GearBox;

class EngineSound : public sb::Component {
  SB_COMPONENT(EngineSound)

 public:
  sb::Ref<GearBox> gearBox;
  sb::audio::MixerGroup output;  // the mixer group it plays through (none: the listener)
  float idleVolume = 0.25f;      // with the throttle shut
  float fullVolume = 0.5f;       // at full throttle
  float basePitch = 0.8f;        // the clip's pitch at gearbox pitch 1

  void onCreate() override;
  void onFrame() override;

  sb::Ref<sb::audio::AudioSource> source() const { return source_; }

 private:
  sb::Ref<sb::audio::AudioSource> source_;
};

}  // namespace seabed
