#include "game/frontend/ObjectRotate.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace seabed {

namespace {

enum class Pointer { None, Resting, Moving };

// The first finger on the screen; on a desktop the held left mouse button stands
// in for it, moving when the pointer moved this frame.
Pointer firstPointer() {
  if (sb::input::touchCount() >= 1)
    return sb::input::touch(0).phase == sb::input::TouchPhase::Moved ? Pointer::Moving
                                                                     : Pointer::Resting;
  if (!sb::input::mouseButton(0)) return Pointer::None;
  if (sb::input::mouseButtonDown(0)) return Pointer::Resting;  // just pressed
  const bool moved = sb::input::axis("Mouse X") != 0 || sb::input::axis("Mouse Y") != 0;
  return moved ? Pointer::Moving : Pointer::Resting;
}

}  // namespace

SB_REFLECT(ObjectRotate) {
  r.field("speed", &ObjectRotate::speed)
      .field("xMinLimit", &ObjectRotate::xMinLimit)
      .field("xMaxLimit", &ObjectRotate::xMaxLimit)
      .field("x", &ObjectRotate::x)
      .readOnly("yaw", [](const ObjectRotate& o) {
        return sb::formatFloat(o.object().transform().eulerAngles().y);
      });
  r.op("rotateRight", &ObjectRotate::rotateRight);
}

float ObjectRotate::ClampXAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::max(min, std::min(angle, max));  // (limits set the wrong way round: min)
}

void ObjectRotate::onFrame() {
  const Pointer p = firstPointer();
  if (p == Pointer::None) {
    object().transform().rotate(sb::Vec3::up(), speed * sb::time::deltaTime(), sb::Space::Self);
    return;
  }
  if (p != Pointer::Moving) return;
  x += (sb::input::axis("Mouse X") * -250.0f) * 0.007f;
  x = ClampXAngle(x, xMinLimit, xMaxLimit);
  object().transform().setRotation(sb::Quat::euler(0, x, 0));
}

void ObjectRotate::rotateRight() {
  speed = -speed;
}

}  // namespace seabed
