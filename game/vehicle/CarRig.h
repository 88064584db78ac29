// The gameplay cars: the showrooms' cars built ready to drive on the game's own
// driving model.
//
// A rig, with the car's model from buildCarModel (see CarModels.h):
//   <name>            tag "Car"; Rigidbody (the row's mass), BoxCollider (the lower
//                     body), car (controlled)
//     Truck           tag "truck"; BoxCollider round the cabin, a shape of the
//                     same body (the checkpoint rings look for it)
//     CenterOfMass    low between the axles
//     WheelColliderFL, WheelColliderFR, WheelColliderRL, WheelColliderRR
//     Model           body, cabin, wheels, back lights, steering wheel
//       SteeringWheel the hands' grip targets ride on it (see DriverArms.h)
//     Arms            the driver's arms and `hands` (shown in the interior view only)
//     ChaseCamera     Camera, tag "MainCamera": behind and above (cams[0])
//     InteriorCamera  Camera, tag "MainCamera", inactive: the driver's eyes (cams[1])
// The root's origin is on the ground under the middle of the car, facing +Z, so a
// rig placed on a start point stands on its wheels there.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "game/vehicle/CarTable.h"

namespace seabed {

// A gameplay car, ready to drive, built after its row of the car table: root
// object named `name`, tagged "Car", with a Rigidbody (the row's mass), a box body
// collider, a child object tagged "truck" carrying a collider that is part of the
// body (rings detect it), a centre-of-mass child, four WheelColliders on child
// objects tuned by the row, the visual model from buildCarModel, cameras (a chase
// camera child and an interior camera; the first camera's object enabled, the
// second disabled; cameras are render Camera components) and a `car` component
// with controlled = true, the row's torques, wired to all of them. The root is
// active; the caller deactivates it if needed.
sb::Object buildGameplayCar(const CarTuning& row, const std::string& name);

}  // namespace seabed
