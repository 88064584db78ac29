/*
 * Registers the wheel's links and its torque, brake and slip values under their field names.
 */
#include "game/vehicle/WheelInfo.h"

namespace seabed {

SB_REFLECT_RECORD(WheelInfo) {
  r.field("collider", &WheelInfo::collider)
      .field("visual", &WheelInfo::visual)
      .field("torque", &WheelInfo::torque)
      .field("brakeTorque", &WheelInfo::brakeTorque)
      .field("slip", &WheelInfo::slip);
}

}  // namespace seabed
