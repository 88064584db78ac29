/*
 * Applies a fixed world-space turn per frame and exposes the resulting yaw, read-only, through
 * reflection.
 */
#include "game/frontend/CarRotation.h"

namespace seabed {

SB_REFLECT(CarRotation) {
  r.readOnly("yaw", [](const CarRotation& c) {
    return sb::formatFloat(c.object().transform().eulerAngles().y);
  });
}

void CarRotation::onFrame() {
  object().transform().rotate(sb::Vec3::up(), 1.0f, sb::Space::World);
}

}  // namespace seabed
