/*
 * Adds a looping engine note to its own object in onCreate and keeps the source, which onFrame
 * then retunes from the gearbox pitch and the throttle axis.
 */
#include "game/vehicle/EngineSound.h"

#include <cmath>

#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "game/vehicle/GearBox.h"

namespace seabed {

SB_REFLECT(EngineSound) {
  r.field("gearBox", &EngineSound::gearBox)
      .field("idleVolume", &EngineSound::idleVolume)
      .field("fullVolume", &EngineSound::fullVolume)
      .field("basePitch", &EngineSound::basePitch);
}

void EngineSound::onCreate() {
  auto& s = object().add<sb::audio::AudioSource>();
  source_ = s;
  s.setClip(sb::audio::synth::engineLoop());
  s.setLoop(true);
  s.setSpatialBlend(0.6f);
  s.setVolume(idleVolume);
  s.setOutput(output);
  s.setPlayOnAwake(true);
}

void EngineSound::onFrame() {
  // The sign is dropped, so reverse is as loud as forward: an axis of -0.5 gives 0.25 + 0.25 x 0.5
  // = 0.375 by default.
  const float throttle = std::fabs(sb::input::axis("Vertical"));
  source_->setPitch(basePitch * gearBox->currentPitch);
  source_->setVolume(idleVolume + (fullVolume - idleVolume) * sb::clamp01(throttle));
}

}  // namespace seabed
