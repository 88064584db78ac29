/*
 * Moves the turbine speed towards the engine's share of its maximum, and drops it to 0 at once
 * when the engine is not above startRpm.
 */
#include "game/vehicle/Turbine.h"

#include <algorithm>

#include "game/vehicle/Engine.h"

namespace seabed {

SB_REFLECT_RECORD(Turbine) {
  r.field("rpm", &Turbine::rpm)
      .field("spinupSpeedMod", &Turbine::spinupSpeedMod)
      .field("maxRpm", &Turbine::maxRpm)
      .field("startRpm", &Turbine::startRpm)
      .field("powerModifier", &Turbine::powerModifier)
      .field("sound", &Turbine::sound);
}

void Turbine::Main(const Engine& engine) {
  if (engine.currentRpm > startRpm) {
    // An engine at half its maximum gives a target of 50000 with the default maxRpm.
    const float target = engine.currentRpm * maxRpm / engine.maxRpm;
    rpm = std::min(sb::lerp(rpm, target, sb::time::deltaTime() * spinupSpeedMod), maxRpm);
  } else {
    rpm = 0;
  }
}

}  // namespace seabed
