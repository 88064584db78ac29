// The rear lights of a modular vehicle: bright while braking or in reverse.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace seabed {

class CarController;

struct Lighting {
  SB_RECORD(Lighting)

  sb::Ref<sb::render::Light> rearLeft;  // either unset: the lights are left alone
  sb::Ref<sb::render::Light> rearRight;

  static constexpr float kBright = 8;  // braking or reversing
  static constexpr float kDim = 4;

  void Main(CarController& car);
};

}  // namespace seabed
