// One axle of a modular vehicle: two wheels, whether it is driven and steers, and
// its share of the drive.
#pragma once

#include "game/vehicle/WheelInfo.h"

namespace seabed {

struct AxleInfo {
  SB_RECORD(AxleInfo)

  WheelInfo leftWheel;
  WheelInfo rightWheel;
  bool motor = false;     // driven
  bool steering = false;  // steers
  float steerCoeff = 1;   // times the steering angle; negative steers against the front
  float torque = 0;       // drive torque of the axle, N m
  float axleRpm = 0;      // mean absolute wheel speed, rpm
  bool axleSlip = false;  // kept for the scenes; nothing writes it
};

}  // namespace seabed
