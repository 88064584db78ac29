// Picks the vehicle the player drives in the yard: a right or middle click on a
// vehicle (an object tagged "Vehicle"), or a tap on it (a left click or a touch
// that comes up where it went down, not on a button), makes it the orbit
// camera's target; nextVehicle takes the next one in turn. Every
// frame only the target's CarController runs and only its sounds are heard; the
// others are switched off and muted.
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

namespace seabed {

inline constexpr const char* kTagVehicle = "Vehicle";

class VehicleChanger : public sb::Component {
  SB_COMPONENT(VehicleChanger)

 public:
  sb::Array<sb::Object> vehicles;  // every active "Vehicle", found again each frame
  sb::physics::RayHit hit;         // the last pick's hit

  // The vehicle after the chosen one, in the order they stand in the scene.
  void nextVehicle();

  void onFrame() override;

 private:
  sb::Object vehicleAt(sb::Vec2 pixel);  // the vehicle under a pixel, if any
  void choose(sb::Object vehicle);       // the orbit camera's target, if alive
  void watchTaps();
  sb::Object tapped_;  // the vehicle a press or touch went down on, off the UI
  sb::Vec2 pressAt_;   // where it went down
  float moved_ = 0;    // pixels, the furthest it went from there while held
};

}  // namespace seabed
