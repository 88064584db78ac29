/*
 * Gives both rear lights one intensity chosen from the car's gear and brake flag, and does nothing
 * unless both references can be locked.
 */
#include "game/vehicle/Lighting.h"

#include "game/vehicle/CarController.h"

namespace seabed {

SB_REFLECT_RECORD(Lighting) {
  r.field("rearLeft", &Lighting::rearLeft).field("rearRight", &Lighting::rearRight);
}

void Lighting::Main(CarController& car) {
  auto left = rearLeft.lock();
  auto right = rearRight.lock();
  if (!left || !right) return;
  const float intensity = car.transmission.gear < 1 || car.brake ? kBright : kDim;
  left->intensity = intensity;
  right->intensity = intensity;
}

}  // namespace seabed
