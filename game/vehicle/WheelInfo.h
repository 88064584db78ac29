// One wheel of a modular vehicle: its collider, its model and what the car
// controller gave it this physics step.
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

struct WheelInfo {
  SB_RECORD(WheelInfo)

  sb::Ref<sb::WheelCollider> collider;
  sb::Object visual;      // the wheel model, placed at the collider's pose
  float torque = 0;       // drive torque of this wheel, N m
  float brakeTorque = 0;  // N m
  bool slip = false;      // spinning faster than the car moves
};

}  // namespace seabed
