// The automatic gearbox of a modular vehicle: it turns the driven wheels' speed
// into the engine speed (toEngineRpm) and the engine's torque into wheel torque
// (toWheelTorque), and picks the gear from the driver's direction, the car's speed
// and the engine's load.
//
// Gear index 0 is reverse, 1 neutral, 2 and up the forward gears. Every change
// cuts the wheel torque for shiftDuration seconds and blocks further changes for
// shiftDisableDuration; a refused shift attempt ends the cut at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Core.h"

namespace seabed {

class CarController;

struct Transmission {
  SB_RECORD(Transmission)

  float toEngineRpm = 0;      // engine speed the driven wheels imply, rpm (signed)
  int32_t shiftUpRpm = 2700;  // engine speed for the next gear up (scaled by load)
  int32_t shiftDownRpm = 1400;
  std::vector<float> gearRatios{-6.0f, 0.0f, 7.0f, 5.0f, 3.7f, 3.0f, 2.6f};
  float finalGearRatio = 3.7f;
  int32_t gear = 0;
  float shiftDuration = 0.4f;  // s without wheel torque after a change
  float shiftTimer = 0;        // working: s into the change
  bool isShifting = false;
  float shiftDisableDuration = 0.7f;  // s after a change with no new change
  float disableTimer = 0;
  bool isDisabled = false;
  float fromEngineTorque = 0;  // N m, written by the engine
  float toWheelTorque = 0;     // N m, handed to the controller

  // One gear up / down within the forward gears, unless a change is under way or
  // blocked. True when the gear changed.
  bool ShiftUp();
  bool ShiftDown();
  // Every physics step, first of the modules.
  void Main(CarController& car);

 private:
  void chooseGear(CarController& car, float d, float v);
  void neutralToReverse(float d, float v);
};

}  // namespace seabed
