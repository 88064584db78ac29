// The engine and turbine sounds of a modular vehicle: the engine note's pitch
// follows the engine speed (with a little jitter) and its volume the throttle;
// the turbine's whine follows the turbine speed.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class CarController;

struct Sound {
  SB_RECORD(Sound)

  float oldPitch = 0;
  float targetPitch = 0;
  float targetVolume = 0;

  // Every physics step, after the engine.
  void Main(CarController& car);
};

}  // namespace seabed
