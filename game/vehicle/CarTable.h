// The gameplay cars, one row each: everything that makes a car that car, from its
// showroom name and price to its shape, mass, tyres, torque and gear bands. The
// showrooms, the rigs, the models and the companions all read the row they are
// handed; nothing re-resolves a car by its index.
//
// Two sets: the first showroom's six cars ("carselection", driven in "city") and
// the second showroom's five ("Car Selection", driven in "searun"), each in its
// showroom's order, so row i is the car "selectedCar" = i names in that set.
#pragma once

#include <array>
#include <span>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

// The body a model is built with (its own details besides the shared parts).
enum class CarBody {
  Dozer,
  Jeep,
  StuntJeep,
  Hound,
  Climber,
  Pickup,  // first set
  BoxTruck,
  CombatBuggy,
  Scooter,
  ArmyJeep,
  Hummer  // second set
};

// The mass that gives a car on wheels of `wheelRadius` the DOZER's drive for its
// weight (1,200 kg on 0.45 m wheels): every car gets the same motor torque, so a
// car on small wheels pushes harder on the road, and this keeps all of them
// pulling away alike with no more drive than their rear tyres carry in a bend.
constexpr float massForWheels(float wheelRadius) {
  return 1200.0f * 0.45f / wheelRadius;
}

// How a vehicle's wheels ride and grip: its springs rated for its own weight, so
// every vehicle rides alike, and its tyres' friction curves.
struct WheelTuning {
  float suspensionDistance = 0.25f;  // m of travel
  float springTarget = 0.5f;         // where the wheel rests in its travel
  float springPerKg = 29.2f;         // N/m per kg carried: about 1.7 Hz at the rear
  float damperPerKg = 2.9f;          // N/(m/s) per kg: damping ratio about 0.5
  // The front springs are stiffer, so the front takes more of the body's roll in
  // a bend and the inner rear wheel keeps its load (and its drive) instead of
  // lifting and spinning up.
  float frontSpringFactor = 1.4f;
  float wheelMass = 20;         // kg
  float wheelMassPerMetre = 0;  // kg more per metre of wheel radius
  // Forward: full grip at 0.4 slip; a spinning or locked tyre keeps three quarters
  // of it. Sideways: full grip at about 8.5 degrees of slip, 80 % once sliding.
  // The rear tyres are wider than the front ones (more sideways grip): at the
  // limit the front slides first and the car runs wide instead of swinging its
  // tail round, and the rear keeps grip in hand for the drive.
  sb::WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.75f, 1.0f};
  sb::WheelFrictionCurve frontSidewaysFriction{0.15f, 1.0f, 0.5f, 0.8f, 1.0f};
  sb::WheelFrictionCurve rearSidewaysFriction{0.15f, 1.0f, 0.5f, 0.8f, 1.15f};
};

// Sets up one wheel of radius `radius` from `t`, its springs rated for `sprungKg`
// (a four-wheeled car's whole mass; a vehicle on more wheels, its mass times four
// over its wheel count), front or rear.
void tuneWheel(sb::WheelCollider& w, const WheelTuning& t, float radius, float sprungKg,
               bool front);

// One car. Lengths in metres in the model's frame: ground at y = 0 under the
// wheels, the centre between the axles, facing +Z.
struct CarTuning {
  // -- Who it is --
  const char* id;       // names its meshes and materials ("Car0", "SecondCar2")
  const char* name;     // the first showroom's name ("DOZER"); the second's object name
  const char* tagline;  // the first showroom's line under the name ("" in the second)
  int price = 0;        // coins to unlock it; 0: always open (car 0 of each set)

  // -- Look --
  CarBody body;
  sb::Color paint;
  sb::Color trim{0.12f, 0.12f, 0.13f};
  bool paintedRims = false;  // rims in the paint colour (else chrome)

  // -- Shape --
  float wheelRadius;  // 0.32 (scooter) .. 0.52 (buggy)
  float wheelWidth;
  float track;           // between the left and right wheel centres
  float frontTrack = 0;  // the front pair's own track (0: the same as `track`)
  float wheelbase;       // between the front and rear axles
  float axleZ = 0;       // the middle of the wheelbase along Z
  sb::Vec3 bodyCenter;   // the lower body box (also the body collider)
  sb::Vec3 bodySize;
  sb::Vec3 cabinCenter;  // the cabin box (also the "truck" collider)
  sb::Vec3 cabinSize;
  sb::Vec3 steeringWheel;  // centre of the steering wheel
  sb::Vec3 driverEye;      // where the interior camera sits

  // -- Drive --
  float mass;                   // kg (massForWheels: all pull away alike)
  float maxTorque = 1000;       // N m per driven wheel at full throttle
  float maxBrakeTorque = 1000;  // hand brake, N m per braked wheel
  // Gear bands, km/h: the cars top out near 70 km/h on the flat, so they change
  // up at 34 and 52 on the way (and at 75 only running downhill).
  std::array<float, 6> gearSteps{0, 18, 34, 52, 75, 1000};

  // -- Wheels and tyres --
  WheelTuning wheels;

  sb::Vec3 wheelCenter(bool front, bool left) const {
    const float t = front && frontTrack > 0 ? frontTrack : track;
    return {left ? -t / 2 : t / 2, wheelRadius, axleZ + (front ? wheelbase / 2 : -wheelbase / 2)};
  }
};

// The sets, in their showrooms' order.
std::span<const CarTuning> firstSetCars();
std::span<const CarTuning> secondSetCars();

// Row `index` of a set; IndexError outside it.
const CarTuning& firstSetCar(int index);
const CarTuning& secondSetCar(int index);

}  // namespace seabed
