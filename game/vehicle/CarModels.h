// The visual models of the six cars of the showroom and the gameplay scene, built
// in code from the render primitives, and the measurements their rigs share.
//
// A model sits with the ground at y = 0 under its wheels, its centre between the
// axles, facing +Z. Its children:
//   Body           painted body with bumpers, lamps and the car's own details
//   Cabin          roof, pillars and glass (or the roll cage of the open cars)
//   WheelFL, WheelFR, WheelRL, WheelRR
//                  wheels, axle along the object's X axis, centred on the hub
//   BackLightL, BackLightR
//                  rear lamps: a quad facing backwards whose material has the
//                  colour property "_TintColor" (alpha 0.5, the lamps' dim state)
//   SteeringWheel  turns about its local Y axis, which points at the driver
#pragma once

#include "engine/core/Core.h"

namespace seabed {

inline constexpr int kCarCount = 6;

// Where a car's parts are, in the model's frame (metres, ground at y = 0).
struct CarShape {
  const char* name;   // the showroom name
  sb::Color paint;    // main body colour
  float wheelRadius;  // 0.34 (low sports car) .. 0.5 (climber)
  float wheelWidth;
  float track;          // between the left and right wheel centres
  float wheelbase;      // between the front and rear axles
  float axleZ;          // middle of the wheelbase along Z (0: centred)
  sb::Vec3 bodyCenter;  // the lower body box (also the body collider)
  sb::Vec3 bodySize;
  sb::Vec3 cabinCenter;  // the cabin box (also the "truck" collider)
  sb::Vec3 cabinSize;
  sb::Vec3 steeringWheel;  // centre of the steering wheel
  sb::Vec3 driverEye;      // where the interior camera sits

  sb::Vec3 wheelCenter(bool front, bool left) const {
    return {left ? -track / 2 : track / 2, wheelRadius,
            axleZ + (front ? wheelbase / 2 : -wheelbase / 2)};
  }
};

// The measurements of car `index`; IndexError outside 0..kCarCount-1.
const CarShape& carShape(int index);

// The visual model of car `index` (0..5): body, cabin, four wheel meshes named
// "WheelFL","WheelFR","WheelRL","WheelRR", back lights "BackLightL"/"BackLightR",
// steering wheel "SteeringWheel", all meshes built in code with the render
// primitives; each car looks distinct (shape, colour). A new root, or under parent.
// The model's root is named "Model". IndexError outside 0..kCarCount-1.
sb::Object buildCarModel(int index, sb::Object parent = {});

}  // namespace seabed
