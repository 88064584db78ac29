// The orbit camera of the vehicle yard: it circles its target at a distance,
// turned by dragging with the left mouse button (or a finger), zoomed by the
// scroll wheel within DistanceMin..DistanceMax, and glides after the target with
// critically damped smoothing. TargetLookAt names the vehicle being viewed; with
// no target it does nothing.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class CameraDefault : public sb::Component {
  SB_COMPONENT(CameraDefault)

 public:
  sb::Object TargetLookAt;
  float Distance = 0;  // the scene sets it; start-up brings it into the zoom range
  float DistanceMin = 3;
  float DistanceMax = 10;
  float X_MouseSensitivity = 5;     // degrees of yaw per unit of "Mouse X"
  float Y_MouseSensitivity = 5;     // degrees of pitch per unit of "Mouse Y"
  float MouseWheelSensitivity = 5;  // metres per unit of "Mouse ScrollWheel"
  float Y_MinLimit = -40;
  float Y_MaxLimit = 80;
  float DistanceSmooth = 0.05f;  // s
  sb::Vec3 desiredPosition;
  float X_Smooth = 0.05f;  // s, for x and z
  float Y_Smooth = 0.1f;   // s, for the height

  void onStart() override;
  void onLateFrame() override;

  void HandlePlayerInput();
  void CalculateDesiredPosition();
  sb::Vec3 CalculatePosition(float rotationX, float rotationY, float distance) const;
  void UpdatePosition();
  // The point on the way from the target to `wanted` that keeps the camera out of
  // every solid between them (another vehicle, a trailer, the ground, a wall):
  // short of the first one the ray from the target meets. The target's own body
  // does not count.
  sb::Vec3 ClearView(sb::Vec3 wanted) const;
  void Reset();
  // Into -360..360 by whole turns, then clamped to min..max.
  static float ClampAngle(float angle, float min, float max);

  float yaw() const { return mouseX; }
  float pitch() const { return mouseY; }
  float zoomTarget() const { return desiredDistance; }

 private:
  float mouseX = 0;  // yaw, degrees
  float mouseY = 0;  // pitch, degrees
  float startingDistance = 0;
  float desiredDistance = 0;
  float velocityDistance = 0;
  float velX = 0, velY = 0, velZ = 0;
  sb::Vec3 position;
};

}  // namespace seabed
