#include "engine/input/Orientation.h"

#include <cmath>

namespace sb::input {

Vec3 gravityFromOrientation(double betaDeg, double gammaDeg, double screenDeg) {
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  const double b = betaDeg * kRad, g = gammaDeg * kRad, r = screenDeg * kRad;
  // The device's axes: the earth's down through the rotations beta (x), gamma (y).
  const double x = std::cos(b) * std::sin(g), y = -std::sin(b), z = -std::cos(b) * std::cos(g);
  // Onto the screen's axes, turned by the screen's rotation.
  return {static_cast<float>(x * std::cos(r) - y * std::sin(r)),
          static_cast<float>(x * std::sin(r) + y * std::cos(r)), static_cast<float>(z)};
}

}  // namespace sb::input
