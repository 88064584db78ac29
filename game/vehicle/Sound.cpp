/*
 * Turns engine and turbine speeds into pitch and volume. Each source is optional, and the engine
 * values must already be up to date for the step.
 */
#include "game/vehicle/Sound.h"

#include <algorithm>
#include <cmath>

#include "game/vehicle/CarController.h"

namespace seabed {

SB_REFLECT_RECORD(Sound) {
  r.field("oldPitch", &Sound::oldPitch)
      .field("targetPitch", &Sound::targetPitch)
      .field("targetVolume", &Sound::targetVolume);
}

void Sound::Main(CarController& car) {
  const Engine& e = car.engine;
  const float dt = sb::time::deltaTime();
  if (auto source = e.sound.lock()) {
    const float revs = (e.currentRpm - e.minRpm) / e.maxRpm;
    // Read back from the source, so the blend starts at the pitch really playing.
    oldPitch = source->pitch();
    targetPitch = revs * 1.5f + 1;
    targetPitch = std::min(targetPitch + sb::random::range(-0.1f, 0.1f), 10.0f);
    float rate;
    // Slow motion lowers the note with the time scale and follows it faster, at rate 15.
    if (sb::time::timeScale() < 0.9f) {
      targetPitch *= sb::time::timeScale();
      rate = 15;
    } else {
      // The note climbs faster than it drops.
      rate = oldPitch < targetPitch ? 8.0f : 5.0f;
    }
    source->setPitch(sb::lerp(oldPitch, targetPitch, dt * rate));
    targetVolume = std::fabs(car.inputs.yAxis) * 0.1f + 0.3f + revs * 0.2f;
    source->setVolume(targetVolume);
  }
  if (e.hasTurbine) {
    if (auto whine = e.turbine.sound.lock()) {
      const float spin = e.turbine.rpm / e.turbine.maxRpm;
      whine->setVolume(spin * 0.1f);
      whine->setPitch(spin * 0.5f + 0.1f);
    }
  }
}

}  // namespace seabed
