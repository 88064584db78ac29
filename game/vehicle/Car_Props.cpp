/*
 * Keeps just one of three objects active, picked by wheel_type; the operations only store a new
 * number, so the display follows at the next onFrame.
 */
#include "game/vehicle/Car_Props.h"

namespace seabed {

sb::Instance<Car_Props> Car_Props::instance;

SB_REFLECT(Car_Props) {
  r.field("wheel_type", &Car_Props::wheel_type)
      .field("rwd", &Car_Props::rwd)
      .field("fwd", &Car_Props::fwd)
      .field("awd", &Car_Props::awd);
  r.op("WheelProps_fwd", &Car_Props::WheelProps_fwd)
      .op("WheelProps_rwd", &Car_Props::WheelProps_rwd)
      .op("WheelProps_awd", &Car_Props::WheelProps_awd);
}

void Car_Props::onStart() {
  instance.set(*this);
}

void Car_Props::onFrame() {
  // An out-of-range number leaves all three objects as they were.
  if (wheel_type < 0 || wheel_type > 2) return;
  fwd.setActive(wheel_type == 0);
  rwd.setActive(wheel_type == 1);
  awd.setActive(wheel_type == 2);
}

void Car_Props::WheelProps_fwd() {
  wheel_type = 1;
}
void Car_Props::WheelProps_rwd() {
  wheel_type = 2;
}
void Car_Props::WheelProps_awd() {
  wheel_type = 0;
}

}  // namespace seabed
