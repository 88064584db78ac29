// Picks the vehicle the player drives in the yard: a right or middle click on a
// vehicle (an object tagged "Vehicle") makes it the orbit camera's target. Every
// frame only the target's CarController runs and only its sounds are heard; the
// others are switched off and muted.
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

inline constexpr const char* kTagVehicle = "Vehicle";

class VehicleChanger : public sb::Component {
  SB_COMPONENT(VehicleChanger)

 public:
  sb::Array<sb::Object> vehicles;  // every active "Vehicle", found again each frame
  sb::physics::RayHit hit;         // the last pick's hit

  void onFrame() override;
};

}  // namespace seabed
