// Shows one of three drive-type objects: front- (wheel_type 0), rear- (1) or
// all-wheel drive (2). Each WheelProps_ operation advances the display to the type
// after its own in the cycle front, rear, all, front.
#pragma once

#include <cstdint>

#include "engine/core/Core.h"

namespace seabed {

class Car_Props : public sb::Component {
  SB_COMPONENT(Car_Props)

 public:
  static sb::Instance<Car_Props> instance;  // set when it starts
  int32_t wheel_type = 0;
  sb::Object rwd;
  sb::Object fwd;
  sb::Object awd;

  void onStart() override;
  void onFrame() override;
  void WheelProps_fwd();  // wheel_type 1
  void WheelProps_rwd();  // wheel_type 2
  void WheelProps_awd();  // wheel_type 0
};

}  // namespace seabed
