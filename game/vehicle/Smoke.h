// The exhaust of a modular vehicle: faster, darker and thicker smoke at high
// engine speed.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace seabed {

class CarController;

struct Smoke {
  SB_RECORD(Smoke)

  sb::Ref<sb::render::ParticleSystem> exhaust;  // optional

  void Main(CarController& car);
};

}  // namespace seabed
