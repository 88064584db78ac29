/*
 * Registers the axle's fields under their member names, starting with its two wheels; the record
 * is plain data and computes nothing here.
 */
#include "game/vehicle/AxleInfo.h"

namespace seabed {

SB_REFLECT_RECORD(AxleInfo) {
  r.field("leftWheel", &AxleInfo::leftWheel)
      .field("rightWheel", &AxleInfo::rightWheel)
      .field("motor", &AxleInfo::motor)
      .field("steering", &AxleInfo::steering)
      .field("steerCoeff", &AxleInfo::steerCoeff)
      .field("torque", &AxleInfo::torque)
      .field("axleRpm", &AxleInfo::axleRpm)
      .field("axleSlip", &AxleInfo::axleSlip);
}

}  // namespace seabed
