/*
 * Applies the mouse turn first and the movement after it, so a frame's flight already follows the
 * new heading. Movement works without the mouse button.
 */
#include "game/scenery/FreeCam.h"

#include "engine/input/Input.h"

namespace seabed {

namespace input = sb::input;
using sb::Vec3;

SB_REFLECT(FreeCam) {
  r.field("speedNormal", &FreeCam::speedNormal)
      .field("speedFast", &FreeCam::speedFast)
      .field("mouseSensX", &FreeCam::mouseSensX)
      .field("mouseSensY", &FreeCam::mouseSensY);
  r.readOnly("rotY", [](const FreeCam& f) { return sb::formatFloat(f.pitchInput()); });
}

void FreeCam::onFrame() {
  sb::Transform t = transform();
  if (input::mouseButton(1)) {
    // The pitch is summed in its own field, so the clamp acts on a signed total: 79 plus an input
    // of 1 at sensitivity 2 gives 81, held at 80.
    rotY = sb::clamp(rotY + input::axis("Mouse Y") * mouseSensY, -kPitchLimit, kPitchLimit);
    float yaw = t.localEulerAngles().y + input::axis("Mouse X") * mouseSensX;
    t.setLocalEulerAngles({-rotY, yaw, 0});
  }
  float dt = sb::time::deltaTime();
  float v = input::axis("Vertical");
  if (v != 0) {
    speed = input::key("left shift") ? speedFast : speedNormal;
    // Rotating the offset turns a push along the camera's own forward axis into a move in its
    // parent's space.
    t.setLocalPosition(t.localPosition() + t.localRotation() * Vec3(0, 0, v * speed * dt));
  }
  float h = input::axis("Horizontal");
  // Adds to the forward move: both axes at 1 and speed 3 give about 4.2 m/s.
  if (h != 0) {
    speed = input::key("left shift") ? speedFast : speedNormal;
    t.setLocalPosition(t.localPosition() + t.localRotation() * Vec3(h * speed * dt, 0, 0));
  }
}

}  // namespace seabed
