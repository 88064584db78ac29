// Player input: named axes and buttons, keys, mouse, touches and the accelerometer.
//
// Two backends feed one state: the window's (SDL2 events, see SdlInput.h) and a
// scripted one for scenarios and tests (the feed* functions). Other code can feed a
// named axis too (the on-screen driving controls do). Read it anywhere on the main
// thread; it changes only at the start of a frame (InputSubsystem::beginFrame).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace sb::input {

// Key names: "a".."z", "0".."9", "space", "return", "escape", "tab", "backspace",
// "up", "down", "left", "right", "left shift", "right shift", "left ctrl",
// "f1".."f12", in any letter case ("C" is "c", "F1" is "f1"). Unknown names read as
// never pressed.
bool key(const std::string& name);      // held
bool keyDown(const std::string& name);  // went down this frame
bool keyUp(const std::string& name);    // went up this frame
bool isKey(const std::string& name);    // one of the names above

// Axes: "Vertical" (up/w +1, down/s -1, controller left stick Y, fed values),
// "Horizontal" (right/d +1, left/a -1, stick X, fed values), each clamped to -1..1
// and moved smoothly towards the keys' target (like a real pedal: 3 units/s, snapping
// to 0 when reversing); "Mouse X", "Mouse Y" (pointer movement this frame, in
// screen fractions times 10), "Mouse ScrollWheel" (wheel steps this frame / 10).
float axis(const std::string& name);
// The axis without smoothing (-1, 0, 1 from keys; fed values as fed).
float axisRaw(const std::string& name);
// Buttons: "Jump" (space, controller A), "Fire1" (left ctrl, mouse 0), "Pause"
// (escape, the controller's start button, 6); "Background", fed by the platform
// for one frame when the game leaves the screen (the page's tab hidden, the
// browser's back button).
bool button(const std::string& name);
bool buttonDown(const std::string& name);
bool buttonUp(const std::string& name);

// Mouse: buttons 0 left, 1 right, 2 middle. Position in window pixels, origin at
// the bottom left (y up).
bool mouseButton(int b);
bool mouseButtonDown(int b);
bool mouseButtonUp(int b);
Vec2 mousePosition();

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // pixels, origin bottom left
  Vec2 deltaPosition;  // since last frame
};
int touchCount();
Touch touch(int i);  // IndexError outside 0..touchCount-1

// Device tilt in g: x right, y up, z towards the player. Flat on a table: (0, 0, -1).
Vec3 acceleration();

// Screen size in pixels (set by the renderer; used for pointer maths).
Vec2 screenSize();
void setScreenSize(Vec2 size);

// ---- Feeding (backends, scenarios, on-screen controls) ----
void feedKey(const std::string& name, bool down);
void feedMouseButton(int b, bool down);
void feedMousePosition(Vec2 pixels);
void feedMouseWheel(float steps);
void feedTouch(int id, TouchPhase phase, Vec2 pixels);
void feedAcceleration(Vec3 g);
// A value held on a named axis until changed (scenario `axis`); 0 releases it.
// Fed values win over keys when larger in magnitude.
void feedAxis(const std::string& name, float value);
// A per-frame contribution from a source (on-screen controls); cleared by the
// source setting 0. Several sources add up, clamped to -1..1.
void feedAxisSource(const std::string& source, const std::string& axis, float value);
void feedButton(const std::string& name, bool down);
void feedControllerAxis(int axisIndex, float value);  // 0 left X, 1 left Y (up +)
void feedControllerButton(int b, bool down);          // 0 A, 1 B, ...
// Clears everything (new test).
void resetAll();

// What was fed, reported to a listener as it comes (recording a run). Per-frame
// axis sources are not reported: the game feeds them itself from its own state.
struct FeedEvent {
  enum class Kind {
    Key,
    MouseButton,
    MousePosition,
    MouseWheel,
    Touch,
    Acceleration,
    Axis,
    Button,
    ControllerAxis,
    ControllerButton
  };
  Kind kind = Kind::Key;
  std::string name;  // the key, axis or button
  int index = 0;     // the mouse or controller button, controller axis or touch id
  bool down = false;
  Vec3 value;  // pointer or touch (x, y), wheel steps or axis value (x), tilt
  TouchPhase phase = TouchPhase::Began;
};
// One listener at a time; an empty function removes it.
void setFeedListener(std::function<void(const FeedEvent&)> listener);

// The subsystem that turns fed events into this frame's state. Order -100: first.
std::shared_ptr<Subsystem> makeInputSubsystem();

}  // namespace sb::input
