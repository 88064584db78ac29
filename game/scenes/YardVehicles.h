// The vehicles of the vehicle yard, built ready to drive on the modular car
// controller: a rear-wheel-drive roadster, a three-axle tow truck pulling a
// two-axle trailer on a hitch, and an eight-wheeled carrier whose rear axles steer
// against the front ones. Each vehicle's root is tagged "Vehicle" and carries its
// Rigidbody, its hull colliders, its CarController (all six modules wired), and
// its engine sound; children: the wheel colliders, the body and wheel models, two
// rear lights, an exhaust and (on the turbo truck) the turbine's whine.
#pragma once

#include <string>

#include "engine/core/Core.h"

namespace seabed::yard {

enum class VehicleKind { Roadster, TowTruck, Carrier };

// The vehicle's root, its origin on the ground under its middle, facing +Z.
sb::Object buildVehicle(VehicleKind kind, sb::Vec3 position);
// The two-axle trailer hitched behind a vehicle (its root named "Trailer", with a
// TrailerController; the hitch between them is its own small body, "Hitch").
sb::Object buildTrailer(sb::Object tractor);
// The body and wheels of a vehicle without anything that drives (a display model).
sb::Object buildModel(VehicleKind kind, sb::Object parent);

}  // namespace seabed::yard
