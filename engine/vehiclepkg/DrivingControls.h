// The on-screen driving controls: pedals plus the steering the flags choose.
//
// Every frame it shows the layout of the steering flags (SteeringFlags.h) and hides
// the other two, then feeds "Vertical" and "Horizontal" as an axis source of its
// own (it adds to the keys and the game controller):
//   * Pedals, in every layout: a pointer held on `gas` gives Vertical +1, on
//     `brake` -1 (both at once: 0).
//   * Buttons: a pointer held on `leftButton` gives Horizontal -1, `rightButton` +1.
//   * Wheel: while nothing holds the wheel, the first pointer on it takes hold of
//     it and turns it by its move round the wheel's centre (from where it took
//     hold, so the wheel never jumps), up to maxWheelAngle either way;
//     Horizontal = wheel angle / maxWheelAngle (clockwise is right). Let go, it
//     turns back to the middle at wheelReturnSpeed.
//   * Tilt: Horizontal from the device's sideways tilt (acceleration x, see
//     tiltSteer). A desktop has no accelerometer: until the acceleration has read
//     anything but the resting (0, 0, -1), tilt follows the mouse instead, the
//     pointer's x from the middle of the screen (-1 at the left edge, +1 at the
//     right), once the mouse has been seen anywhere but (0, 0). While the mouse
//     holds a pedal or is over a cover the steering keeps its last value.
// A pointer is the mouse while button 0 is held or any finger; each works on its
// own, so one finger can hold the gas while another steers. A pointer over a panel
// of a canvas drawn above this one, or under a full-screen advert, works no
// control; one holding the wheel when a cover comes over it lets go.
//
// When the canvas object is hidden the component is switched off: it takes its
// contribution off both axes and lets go of everything, so a hidden control never
// keeps a pedal pressed.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/vehiclepkg/Pointers.h"
#include "engine/vehiclepkg/SteeringFlags.h"

namespace sb::vehiclepkg {

class DrivingControls : public Component {
  SB_COMPONENT(DrivingControls)

 public:
  // The parts (buildControlsCanvas sets them). A missing part logs once and is left out.
  Object gas, brake, leftButton, rightButton, wheel;  // each with a UiRect
  Object buttonsGroup, wheelGroup, tiltGroup;         // shown only in their layout
  Object tiltMarker;  // optional: moved along its parent's rect by the tilt steering

  float maxWheelAngle = 450;     // degrees either way for full steering
  float wheelReturnSpeed = 720;  // degrees per second back to the middle when let go
  float tiltSensitivity = 2.5f;  // steering per g of sideways tilt beyond the dead zone
  float tiltDeadZone = 0.05f;    // g
  float idleAlpha = 0.75f;       // pedals and buttons, not held / held
  float heldAlpha = 0.95f;
  float heldLift = 0.3f;  // a held control's colour, this far towards white

  ControlLayout layout() const { return layout_; }
  float wheelAngle() const { return wheelAngle_; }
  float vertical() const { return vertical_; }      // fed this frame
  float horizontal() const { return horizontal_; }  // fed this frame
  // The name under which the axes are fed (one per controls object).
  const std::string& source() const { return source_; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  void showLayout();
  bool onControl(const Object& control, const detail::Pointer& p,
                 const std::vector<render::Rect>& cover) const;
  bool heldOn(const Object& control, const char* field,
              const std::vector<detail::Pointer>& pointers, const std::vector<render::Rect>& cover);
  float steerWheel(const std::vector<detail::Pointer>& pointers,
                   const std::vector<render::Rect>& cover);
  float steerTilt(bool mouseOnPedal, const std::vector<render::Rect>& cover);
  void letGo();
  void show(const Object& control, bool held) const;
  void placeTiltMarker() const;
  bool usable(const Object& o, const char* field);

  ControlLayout layout_ = ControlLayout::Buttons;
  std::string source_ = "drivingControls";
  float vertical_ = 0, horizontal_ = 0;
  bool gasHeld_ = false, brakeHeld_ = false, leftHeld_ = false, rightHeld_ = false;
  float wheelAngle_ = 0;
  bool wheelHeld_ = false;
  detail::Pointer wheelPointer_;
  bool wheelAngleKnown_ = false;  // the pointer has left the dead middle of the wheel
  float wheelPointerAngle_ = 0;   // its direction from the centre last frame
  bool accelerometerSeen_ = false, mouseSeen_ = false;
  std::set<std::string> warned_;
  mutable std::map<int, Color> restColors_;  // each control's colour at rest
};

}  // namespace sb::vehiclepkg
