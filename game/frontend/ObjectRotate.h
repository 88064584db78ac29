// A car on show that spins slowly by itself and that the player turns by dragging
// across the screen.
//
// With no finger down (and no mouse button held) it turns about its own vertical
// axis at `speed` degrees a second of game time. A finger (or the held left mouse
// button) that rests pauses the spin; one that moves turns the car to the drag
// angle `x`, which follows the "Mouse X" axis at -1.75 degrees per unit and stays
// within -360..360. The drag angle is absolute and kept between drags, so the
// first move after a spin turns the car back to where the last drag left it.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class ObjectRotate : public sb::Component {
  SB_COMPONENT(ObjectRotate)

 public:
  float speed = 0;  // automatic spin, degrees per second; the sign gives the direction

  // One turn added below -360, then one taken off above 360, then clamped to
  // min..max (not a full modulo).
  static float ClampXAngle(float angle, float min, float max);

  void onFrame() override;

 private:
  // Reverses the spin. Nothing calls it; the scene may, by name.
  void rotateRight();

  float xMinLimit = -360;
  float xMaxLimit = 360;
  float x = 0;  // the drag angle, degrees
};

}  // namespace seabed
