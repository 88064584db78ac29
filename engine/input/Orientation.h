// The tilt from a device's orientation, as a browser (and the sensor APIs of
// phones) reports it: the gravity's direction on the screen's axes, in g, in the
// convention of input::acceleration() (x right, y up, z towards the player; flat on
// a table (0, 0, -1), held upright (0, -1, 0)).
#pragma once

#include "engine/math/Math.h"

namespace sb::input {

// betaDeg: the device's turn about its own x axis (front edge up), gammaDeg about
// its y axis (right edge down), in degrees; screenDeg: the screen's rotation from
// the device's natural orientation, counter-clockwise (0, 90, 180, 270).
Vec3 gravityFromOrientation(double betaDeg, double gammaDeg, double screenDeg);

}  // namespace sb::input
