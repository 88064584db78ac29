#include "game/vehicle/CarTable.h"

#include <cmath>
#include <string>

namespace seabed {

using sb::Color;

namespace {

const CarTuning kFirstSet[] = {
    {.id = "Car0",
     .name = "DOZER",
     .tagline = "WORK TRUCK",
     .body = CarBody::Dozer,  // a squat yellow work truck with a push blade
     .paint = Color(0.95f, 0.72f, 0.08f),
     .paintedRims = true,
     .wheelRadius = 0.45f,
     .wheelWidth = 0.40f,
     .track = 1.70f,
     .wheelbase = 2.50f,
     .bodyCenter = {0, 0.85f, 0},
     .bodySize = {1.90f, 0.70f, 3.60f},
     .cabinCenter = {0, 1.60f, -0.45f},
     .cabinSize = {1.60f, 0.80f, 1.60f},
     .steeringWheel = {-0.40f, 1.45f, 0.08f},
     .driverEye = {-0.40f, 1.78f, -0.50f},
     .mass = massForWheels(0.45f)},
    {.id = "Car1",
     .name = "JEEP",
     .tagline = "OPEN-TOP 4X4",
     .price = 1000,
     .body = CarBody::Jeep,  // an olive open-top jeep with a roll bar and a spare wheel
     .paint = Color(0.32f, 0.42f, 0.20f),
     .wheelRadius = 0.40f,
     .wheelWidth = 0.30f,
     .track = 1.55f,
     .wheelbase = 2.45f,
     .bodyCenter = {0, 0.80f, 0},
     .bodySize = {1.70f, 0.55f, 3.60f},
     .cabinCenter = {0, 1.38f, -0.35f},
     .cabinSize = {1.55f, 0.62f, 1.70f},
     .steeringWheel = {-0.38f, 1.25f, 0.25f},
     .driverEye = {-0.38f, 1.55f, -0.40f},
     .mass = massForWheels(0.40f)},
    {.id = "Car2",
     .name = "Stunt Jeep",
     .tagline = "LIFTED STUNT 4X4",
     .price = 2000,
     .body = CarBody::StuntJeep,  // a lifted red jeep on big wheels with a roll cage
     .paint = Color(0.86f, 0.12f, 0.10f),
     .wheelRadius = 0.48f,
     .wheelWidth = 0.38f,
     .track = 1.70f,
     .wheelbase = 2.40f,
     .bodyCenter = {0, 1.05f, 0},
     .bodySize = {1.75f, 0.50f, 3.30f},
     .cabinCenter = {0, 1.62f, -0.30f},
     .cabinSize = {1.60f, 0.65f, 1.60f},
     .steeringWheel = {-0.38f, 1.50f, 0.25f},
     .driverEye = {-0.38f, 1.82f, -0.40f},
     .mass = massForWheels(0.48f)},
    {.id = "Car3",
     .name = "Hound",
     .tagline = "ROAD RACER",
     .price = 3500,
     .body = CarBody::Hound,  // a long, low blue sports car with a rear wing
     .paint = Color(0.10f, 0.30f, 0.82f),
     .wheelRadius = 0.34f,
     .wheelWidth = 0.28f,
     .track = 1.60f,
     .wheelbase = 2.60f,
     .bodyCenter = {0, 0.56f, 0},
     .bodySize = {1.85f, 0.42f, 4.30f},
     .cabinCenter = {0, 0.97f, -0.35f},
     .cabinSize = {1.45f, 0.42f, 1.90f},
     .steeringWheel = {-0.36f, 0.95f, 0.25f},
     .driverEye = {-0.36f, 1.10f, -0.45f},
     .mass = massForWheels(0.34f)},
    {.id = "Car4",
     .name = "Mountain Climber",
     .tagline = "OFF-ROADER, BULL BAR",
     .price = 4500,
     .body = CarBody::Climber,  // a tall orange off-roader with a bull bar and roof lamps
     .paint = Color(0.95f, 0.45f, 0.05f),
     .wheelRadius = 0.50f,
     .wheelWidth = 0.42f,
     .track = 1.80f,
     .wheelbase = 2.70f,
     .bodyCenter = {0, 1.10f, 0},
     .bodySize = {1.90f, 0.60f, 3.80f},
     .cabinCenter = {0, 1.78f, -0.15f},
     .cabinSize = {1.70f, 0.76f, 1.90f},
     .steeringWheel = {-0.40f, 1.62f, 0.45f},
     .driverEye = {-0.40f, 1.95f, -0.20f},
     .mass = massForWheels(0.50f)},
    {.id = "Car5",
     .name = "Mountain Climber",
     .tagline = "OFF-ROAD PICKUP",
     .price = 4500,
     .body = CarBody::Pickup,  // a teal off-road pickup with an open bed
     .paint = Color(0.08f, 0.58f, 0.58f),
     .wheelRadius = 0.50f,
     .wheelWidth = 0.42f,
     .track = 1.80f,
     .wheelbase = 2.90f,
     .bodyCenter = {0, 1.10f, 0},
     .bodySize = {1.90f, 0.60f, 4.40f},
     .cabinCenter = {0, 1.78f, 0.55f},
     .cabinSize = {1.70f, 0.76f, 1.50f},
     .steeringWheel = {-0.40f, 1.62f, 1.05f},
     .driverEye = {-0.40f, 1.95f, 0.40f},
     .mass = massForWheels(0.50f)},
};

// The second showroom's cars, built on the same rig: the body box is the lower
// body each model is drawn on, the cabin box what stands above it.
const CarTuning kSecondSet[] = {
    {.id = "SecondCar0",
     .name = "truck",
     .tagline = "",
     .body = CarBody::BoxTruck,  // a red cab with a tall white cargo box behind it
     .paint = Color(0.78f, 0.12f, 0.1f),
     .wheelRadius = 0.5f,
     .wheelWidth = 0.4f,
     .track = 1.9f,
     .wheelbase = 3.6f,
     .bodyCenter = {0, 0.95f, 0},
     .bodySize = {2.1f, 0.75f, 5.6f},
     .cabinCenter = {0, 2.15f, -0.9f},
     .cabinSize = {2.3f, 1.6f, 3.8f},
     .steeringWheel = {-0.45f, 1.6f, 2.3f},
     .driverEye = {-0.45f, 1.95f, 1.75f},
     .mass = massForWheels(0.5f)},
    {.id = "SecondCar1",
     .name = "combat",
     .tagline = "",
     .price = 10000,
     .body = CarBody::CombatBuggy,  // a low sand-coloured hull, an open cage and a roof gun
     .paint = Color(0.78f, 0.66f, 0.42f),
     .wheelRadius = 0.52f,
     .wheelWidth = 0.45f,
     .track = 2.0f,
     .wheelbase = 2.6f,
     .bodyCenter = {0, 0.85f, 0},
     .bodySize = {1.9f, 0.5f, 3.8f},
     .cabinCenter = {0, 1.65f, -0.2f},
     .cabinSize = {1.8f, 1.1f, 1.6f},
     .steeringWheel = {-0.4f, 1.45f, 0.35f},
     .driverEye = {-0.4f, 1.85f, -0.2f},
     .mass = massForWheels(0.52f)},
    {.id = "SecondCar2",
     .name = "Scooter",
     .tagline = "",
     .price = 15000,
     .body = CarBody::Scooter,  // a small blue scooter cab with a round canopy
     .paint = Color(0.1f, 0.45f, 0.85f),
     .wheelRadius = 0.32f,
     .wheelWidth = 0.16f,
     .track = 1.2f,
     .frontTrack = 0.9f,  // the front pair close in, either side of the fork
     .wheelbase = 1.85f,
     .axleZ = 0.125f,
     .bodyCenter = {0, 0.55f, -0.1f},
     .bodySize = {1.2f, 0.3f, 2.2f},
     .cabinCenter = {0, 1.3f, -0.05f},
     .cabinSize = {1.15f, 1.2f, 1.6f},
     .steeringWheel = {0, 1.35f, 0.7f},
     .driverEye = {0, 1.7f, 0.05f},
     .mass = massForWheels(0.32f),
     // On its short wheelbase the tail would come round in a tight bend: wider
     // rear tyres keep it in line.
     .wheels = {.rearSidewaysFriction = {0.15f, 1.0f, 0.5f, 0.8f, 1.5f}}},
    {.id = "SecondCar3",
     .name = "ArmyCar",
     .tagline = "",
     .price = 20000,
     .body = CarBody::ArmyJeep,  // olive, a canvas top over the back seats
     .paint = Color(0.3f, 0.36f, 0.2f),
     .wheelRadius = 0.42f,
     .wheelWidth = 0.32f,
     .track = 1.6f,
     .wheelbase = 2.4f,
     .bodyCenter = {0, 0.85f, 0},
     .bodySize = {1.75f, 0.6f, 3.7f},
     .cabinCenter = {0, 1.5f, -0.75f},
     .cabinSize = {1.7f, 0.8f, 1.8f},
     .steeringWheel = {-0.38f, 1.4f, 0.35f},
     .driverEye = {-0.38f, 1.75f, -0.3f},
     .mass = massForWheels(0.42f)},
    {.id = "SecondCar4",
     .name = "hummer",
     .tagline = "",
     .price = 30000,
     .body = CarBody::Hummer,  // broad, flat and square, sand with black trim
     .paint = Color(0.72f, 0.62f, 0.42f),
     .wheelRadius = 0.5f,
     .wheelWidth = 0.45f,
     .track = 2.1f,
     .wheelbase = 3.2f,
     .bodyCenter = {0, 0.95f, 0},
     .bodySize = {2.3f, 0.75f, 4.5f},
     .cabinCenter = {0, 1.7f, -0.4f},
     .cabinSize = {2.1f, 0.75f, 2.5f},
     .steeringWheel = {-0.45f, 1.55f, 0.45f},
     .driverEye = {-0.45f, 1.88f, -0.2f},
     .mass = massForWheels(0.5f)},
};

const CarTuning& rowOf(std::span<const CarTuning> set, int index, const char* which) {
  if (index < 0 || index >= static_cast<int>(set.size()))
    throw sb::IndexError(std::string(which) + " car " + std::to_string(index) + " outside 0.." +
                         std::to_string(set.size() - 1));
  return set[static_cast<size_t>(index)];
}

}  // namespace

std::span<const CarTuning> firstSetCars() {
  return kFirstSet;
}

std::span<const CarTuning> secondSetCars() {
  return kSecondSet;
}

const CarTuning& firstSetCar(int index) {
  return rowOf(kFirstSet, index, "first-set");
}

const CarTuning& secondSetCar(int index) {
  return rowOf(kSecondSet, index, "second-set");
}

void tuneWheel(sb::WheelCollider& w, const WheelTuning& t, float radius, float sprungKg,
               bool front) {
  w.radius = radius;
  w.mass = t.wheelMass + t.wheelMassPerMetre * radius;
  w.suspensionDistance = t.suspensionDistance;
  const float rate = front ? t.frontSpringFactor : 1.0f;
  w.suspensionSpring = {t.springPerKg * sprungKg * rate, t.damperPerKg * sprungKg * std::sqrt(rate),
                        t.springTarget};
  w.forceAppPointDistance = 0.1f;  // tyre forces a little above the contact: less roll
  w.forwardFriction = t.forwardFriction;
  w.sidewaysFriction = front ? t.frontSidewaysFriction : t.rearSidewaysFriction;
}

}  // namespace seabed
