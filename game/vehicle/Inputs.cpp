/*
 * Reads the driver's controls, stores the axes in the record and writes the switches and the brake
 * straight into the car.
 */
#include "game/vehicle/Inputs.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/vehicle/CarController.h"

namespace seabed {

SB_REFLECT_RECORD(Inputs) {
  r.field("xAxis", &Inputs::xAxis)
      .field("yAxis", &Inputs::yAxis)
      .field("direction", &Inputs::direction);
}

void Inputs::Main(CarController& car) {
#if defined(__ANDROID__)
  const sb::Vec3 tilt = sb::input::acceleration();
  xAxis = tilt.x;
  yAxis = tilt.y;
#else
  xAxis = sb::input::axis("Horizontal");
  yAxis = sb::input::axis("Vertical");
#endif
  // Tilt readings can pass 1 when the device is jerked, so both sources are held to the range
  // here.
  xAxis = std::clamp(xAxis, -1.0f, 1.0f);
  yAxis = std::clamp(yAxis, -1.0f, 1.0f);
  direction = yAxis > 0 ? 1.0f : (yAxis == 0 ? 0.0f : -1.0f);
  // Held keys flip the flags at every step, not once per press.
  if (sb::input::key("q")) car.awd = !car.awd;
  if (sb::input::key("e")) car.abs = !car.abs;
  if (sb::input::key("space")) {
    car.brake = true;
    car.brakeTorque = car.maxBrakeTorque;
  } else {
    // Written on every call without space held, so a brake set by the key ends at the first step
    // after its release.
    car.brake = false;
    car.brakeTorque = 0;
  }
}

}  // namespace seabed
