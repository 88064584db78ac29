// The visual models of the gameplay cars of both showrooms, built in code from the
// render primitives after each car's row of the car table (CarTable.h).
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
#include "game/vehicle/CarTable.h"

namespace seabed {

// The visual model of the car `row` describes: body, cabin, four wheel meshes named
// "WheelFL","WheelFR","WheelRL","WheelRR", back lights "BackLightL"/"BackLightR",
// steering wheel "SteeringWheel", all meshes built in code with the render
// primitives and made once per car; each car looks distinct (shape, colour). A
// new root, or under parent. The model's root is named "Model".
sb::Object buildCarModel(const CarTuning& row, sb::Object parent = {});

}  // namespace seabed
