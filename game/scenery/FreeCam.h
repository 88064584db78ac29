// A free-flying camera for looking round a scene: it turns while the right mouse
// button is held ("Mouse X" yaw, "Mouse Y" pitch, pitch kept within 80 degrees) and
// flies along its own axes with "Vertical" (forward) and "Horizontal" (sideways),
// faster while left shift is held.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class FreeCam : public sb::Component {
  SB_COMPONENT(FreeCam)

 public:
  static constexpr float kPitchLimit = 80;  // degrees

  float speedNormal = 3.0f;  // metres per second
  float speedFast = 45.0f;   // metres per second with left shift
  float mouseSensX = 2.0f;   // degrees of yaw per unit of "Mouse X"
  float mouseSensY = 2.0f;   // degrees of pitch per unit of "Mouse Y"

  void onFrame() override;
  float pitchInput() const { return rotY; }

 private:
  float rotY = 0;
  float speed = 0;
};

}  // namespace seabed
