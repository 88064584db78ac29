/*
 * Adds a fixed step without using frame time: at 60 frames a second, a full turn takes 6 seconds.
 */
#include "game/frontend/cuberotation.h"

namespace seabed {

SB_REFLECT(cuberotation) {
  r.readOnly("yaw", [](const cuberotation& c) {
    return sb::formatFloat(c.object().transform().localEulerAngles().y);
  });
}

void cuberotation::onFrame() {
  object().transform().rotate(sb::Vec3::up(), 1.0f, sb::Space::Self);
}

}  // namespace seabed
