// The turning parts of a showroom:
//   addTurntable   a ring of lit studs on the stand ("Turntable", CarRotation),
//                  turning 1 degree a frame so the stand is seen to turn
//   spinOnShow     ObjectRotate on a car on show: it turns slowly by itself (20
//                  degrees a second) and follows a drag across the screen
//   addDisplayProp a lit cube hanging in the garage ("DisplayCube", cuberotation)
#pragma once

#include <string>

#include "engine/core/Core.h"

namespace seabed {

// The studs sit at `radius` on the stand's top, `height` above its origin.
sb::Object addTurntable(sb::Object stand, float radius, float height, sb::Color studColor);
void spinOnShow(sb::Object car);
sb::Object addDisplayProp(sb::Vec3 position, float size, sb::Color color);

}  // namespace seabed
