#include "game/vehicle/CameraDefault.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace seabed {

SB_REFLECT(CameraDefault) {
  r.field("TargetLookAt", &CameraDefault::TargetLookAt)
      .field("Distance", &CameraDefault::Distance)
      .field("DistanceMin", &CameraDefault::DistanceMin)
      .field("DistanceMax", &CameraDefault::DistanceMax)
      .field("mouseX", &CameraDefault::mouseX)
      .field("mouseY", &CameraDefault::mouseY)
      .field("startingDistance", &CameraDefault::startingDistance)
      .field("desiredDistance", &CameraDefault::desiredDistance)
      .field("X_MouseSensitivity", &CameraDefault::X_MouseSensitivity)
      .field("Y_MouseSensitivity", &CameraDefault::Y_MouseSensitivity)
      .field("MouseWheelSensitivity", &CameraDefault::MouseWheelSensitivity)
      .field("Y_MinLimit", &CameraDefault::Y_MinLimit)
      .field("Y_MaxLimit", &CameraDefault::Y_MaxLimit)
      .field("DistanceSmooth", &CameraDefault::DistanceSmooth)
      .field("velocityDistance", &CameraDefault::velocityDistance)
      .field("desiredPosition", &CameraDefault::desiredPosition)
      .field("X_Smooth", &CameraDefault::X_Smooth)
      .field("Y_Smooth", &CameraDefault::Y_Smooth)
      .field("position", &CameraDefault::position)
      .readOnly("height", [](const CameraDefault& c) { return std::to_string(c.position.y); })
      .readOnly("viewDistance", [](const CameraDefault& c) {
        // How far the camera stands from its target (the zoom, or less where a
        // solid stands between).
        if (!c.TargetLookAt.alive()) return std::string("0");
        return std::to_string((c.position - c.TargetLookAt.transform().position()).length());
      });
  r.op("Reset", &CameraDefault::Reset);
}

void CameraDefault::onStart() {
  // Clamped first, so startingDistance, which Reset returns to, also lies within the limits.
  Distance = std::clamp(Distance, DistanceMin, DistanceMax);
  mouseX = 0;
  mouseY = 10;
  startingDistance = desiredDistance = Distance;
}

void CameraDefault::onLateFrame() {
  if (!TargetLookAt.alive()) return;
  HandlePlayerInput();
  CalculateDesiredPosition();
  UpdatePosition();
}

void CameraDefault::HandlePlayerInput() {
  constexpr float kDeadZone = 0.01f;
  // A finger on the screen drives the pointer axes as the mouse does.
  if (sb::input::mouseButton(0) || sb::input::touchCount() > 0) {
    mouseX += sb::input::axis("Mouse X") * X_MouseSensitivity;
    mouseY -= sb::input::axis("Mouse Y") * Y_MouseSensitivity;
  }
  // Done outside the press test, so the limits hold even in frames without a drag.
  mouseY = ClampAngle(mouseY, Y_MinLimit, Y_MaxLimit);
  const float scroll = sb::input::axis("Mouse ScrollWheel");
  // Small scroll values are ignored and the earlier goal stays. The step counts from the current
  // Distance: 5 with scroll 0.1 and sensitivity 5 asks for 4.5, if the limits allow it.
  if (scroll < -kDeadZone || scroll > kDeadZone)
    desiredDistance =
        std::clamp(Distance - scroll * MouseWheelSensitivity, DistanceMin, DistanceMax);
}

void CameraDefault::CalculateDesiredPosition() {
  Distance = sb::smoothDamp(Distance, desiredDistance, velocityDistance, DistanceSmooth,
                            sb::time::deltaTime());
  // The angles swap places because vertical drag turns about the x axis and horizontal drag about
  // the y axis.
  desiredPosition = CalculatePosition(mouseY, mouseX, Distance);
}

sb::Vec3 CameraDefault::CalculatePosition(float rotationX, float rotationY, float distance) const {
  // Rotates a point straight behind the target: with distance 10, angles 10 and 0 give about 1.74
  // in y and -9.85 in z.
  const sb::Vec3 offset = sb::Quat::euler(rotationX, rotationY, 0) * sb::Vec3{0, 0, -distance};
  return TargetLookAt.transform().position() + offset;
}

void CameraDefault::UpdatePosition() {
  const float dt = sb::time::deltaTime();
  position = {sb::smoothDamp(position.x, desiredPosition.x, velX, X_Smooth, dt),
              sb::smoothDamp(position.y, desiredPosition.y, velY, Y_Smooth, dt),
              sb::smoothDamp(position.z, desiredPosition.z, velZ, X_Smooth, dt)};
  position = ClearView(position);
  sb::Transform t = transform();
  t.setPosition(position);
  t.lookAt(TargetLookAt.transform().position());
}

namespace {

constexpr float kClearance = 0.4f;  // m kept between the camera and a solid
constexpr float kNearest = 1.0f;    // m: never closer to the target than this
constexpr float kLift = 1.0f;       // m above the target's origin the view is cast from

bool partOf(sb::Object o, sb::Object root) {
  for (; o.alive(); o = o.parent())
    if (o == root) return true;
  return false;
}

}  // namespace

sb::Vec3 CameraDefault::ClearView(sb::Vec3 wanted) const {
  // From a metre above the target's origin, which sits on the ground: a ray that
  // starts inside a solid does not meet it.
  const sb::Vec3 from = TargetLookAt.transform().position() + sb::Vec3{0, kLift, 0};
  const sb::Vec3 way = wanted - from;
  const float length = way.length();
  if (length < 1e-3f) return wanted;
  const sb::Vec3 dir = way / length;
  float start = 0;
  // Past the target's own colliders (a ray that starts inside one meets it at
  // once, so it steps on at least a quarter metre), to the first other solid.
  for (int i = 0; i < 40 && start < length; ++i) {
    sb::physics::RayHit hit;
    if (!sb::physics::raycast(from + dir * start, dir, length + kClearance - start, hit))
      return wanted;
    if (hit.collider && partOf(hit.collider->object(), TargetLookAt)) {
      start += std::max(hit.distance + 0.05f, 0.25f);
      continue;
    }
    const float at = start + hit.distance - kClearance;
    return from + dir * std::max(at, std::min(kNearest, length));
  }
  return wanted;
}

void CameraDefault::Reset() {
  mouseX = 0;
  mouseY = 10;
  // Both distances are set, so no zoom easing remains; the position still glides there in
  // UpdatePosition.
  Distance = desiredDistance = startingDistance;
}

float CameraDefault::ClampAngle(float angle, float min, float max) {
  // Into -360 .. 360 as adding or taking 360 as often as needed would bring it (a
  // whole turn above lands on 360, below on -360), in one step: a loop never ends
  // for an angle too large for 360 to change it, or an infinite one.
  if (std::isnan(angle)) return std::clamp(0.0f, min, max);
  if (std::isinf(angle)) return angle > 0 ? max : min;
  if (angle > 360) {
    angle = std::fmod(angle, 360.0f);
    if (angle == 0) angle = 360;
  } else if (angle < -360) {
    angle = std::fmod(angle, 360.0f);
    if (angle == 0) angle = -360;
  }
  return std::clamp(angle, min, max);
}

}  // namespace seabed
