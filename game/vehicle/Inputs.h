// The driver of a modular vehicle: steering and throttle from the "Horizontal"
// and "Vertical" axes (the device tilt on a phone), Q and E flipping the torque
// split and the anti-lock rule at every physics step while held, the space bar
// braking.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class CarController;

struct Inputs {
  SB_RECORD(Inputs)

  float xAxis = 0;      // steering -1..1
  float yAxis = 0;      // throttle -1..1
  float direction = 0;  // the sign of yAxis: 1, 0 or -1

  // Every physics step, the last of the modules.
  void Main(CarController& car);
};

}  // namespace seabed
