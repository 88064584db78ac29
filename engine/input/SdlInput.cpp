/*
 * Translates SDL events into feed calls while recording held keys, mouse and controller buttons,
 * tracked fingers and open controllers in one function-local static. handleSdlEvent dispatches on
 * the event type; the helpers convert names, coordinates and ranges, update the record and feed
 * the result. Focus loss and unplugging use the record to release held controls without waiting
 * for their own events. Controller handles stay in it until the device is removed or
 * closeSdlControllers runs, which has to come before SDL_Quit.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/input/Input.h"

namespace sb::input {
namespace {

// Sticks rest a little off centre; below this they read 0, above it the range is
// stretched back to 0..1 so there is no jump at the edge.
constexpr float kStickDeadZone = 0.15f;

struct ControllerClose {
  void operator()(SDL_GameController* c) const {
    // After SDL_Quit the controller is already gone.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(c);
  }
};
using ControllerHandle = std::unique_ptr<SDL_GameController, ControllerClose>;

struct SdlState {
  std::map<SDL_JoystickID, ControllerHandle> controllers;
  std::set<std::string> keysHeld;
  std::set<int> mouseHeld, controllerHeld;
  struct Finger {
    int id;
    Vec2 pos;
  };
  // SDL finger ids are wide and belong to a touch device, so the pair is the key; Finger::id is
  // the small number passed to feedTouch.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, Finger> fingers;
};

SdlState& sdl() {
  static SdlState s;
  return s;
}

// Relies on SDL giving printable keys their ASCII codes and F1 to F12 consecutive ones: SDLK_F5
// gives 5 - 1 + 1, so "f5". An empty result means the key has no name here, and key() drops it.
std::string keyName(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(k - SDLK_F1 + 1);
  switch (k) {
    case SDLK_SPACE:
      return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "return";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "escape";
    case SDLK_TAB:
      return "tab";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_LSHIFT:
      return "left shift";
    case SDLK_RSHIFT:
      return "right shift";
    case SDLK_LCTRL:
      return "left ctrl";
    default:
      return "";
  }
}

// Returns -1 for other buttons, such as side buttons; mouseButton then feeds only the pointer
// position.
int mouseButtonIndex(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

struct Window {
  int height;
  Vec2 scale;
};

// Scales to drawable pixels before flipping y. With height 1440 and scale 2, y = 10 becomes 1439 -
// 20 = 1419.
Vec2 windowPoint(Sint32 x, Sint32 y, const Window& w) {
  return {static_cast<float>(x) * w.scale.x,
          static_cast<float>(w.height - 1) - static_cast<float>(y) * w.scale.y};
}

// Finger coordinates arrive as fractions of the window, so pixelScale plays no part: y = 0.25 on
// an 800 pixel high screen gives 0.75 * 800 = 600.
Vec2 fingerPoint(float x, float y) {
  Vec2 s = screenSize();
  return {x * s.x, (1.0f - y) * s.y};
}

// The clamp is for raw -32768, which would otherwise land just below -1. A raw value near 16384 is
// about 0.5, which becomes (0.5 - 0.15) / 0.85, about 0.41. The dead zone works on the magnitude,
// and copysign then restores the direction.
float stickValue(Sint16 raw, bool flip) {
  float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  float m = std::fabs(v);
  m = m <= kStickDeadZone ? 0.0f : (m - kStickDeadZone) / (1.0f - kStickDeadZone);
  v = std::copysign(m, v);
  return flip ? -v : v;
}

// Picks the lowest id not in use, so ids stay small and are reused after a finger lifts: with 0
// and 2 down, the next finger gets 1.
int freeFingerId() {
  std::set<int> used;
  for (const auto& [key, f] : sdl().fingers) used.insert(f.id);
  int id = 0;
  while (used.count(id)) ++id;
  return id;
}

void key(const SDL_KeyboardEvent& e, bool down) {
  if (e.repeat) return;
  std::string name = keyName(e.keysym.sym);
  if (name.empty()) return;
  if (down)
    sdl().keysHeld.insert(name);
  else
    sdl().keysHeld.erase(name);
  feedKey(name, down);
}

void mouseButton(const SDL_MouseButtonEvent& e, bool down, const Window& w) {
  feedMousePosition(windowPoint(e.x, e.y, w));
  int b = mouseButtonIndex(e.button);
  if (b < 0) return;
  if (down)
    sdl().mouseHeld.insert(b);
  else
    sdl().mouseHeld.erase(b);
  feedMouseButton(b, down);
}

void finger(const SDL_TouchFingerEvent& e, TouchPhase phase) {
  auto keyOf = std::make_pair(e.touchId, e.fingerId);
  auto& fingers = sdl().fingers;
  auto it = fingers.find(keyOf);
  if (it == fingers.end()) {
    // A release with no entry has nothing to end, for instance when letGo has already cancelled
    // the finger.
    if (phase == TouchPhase::Ended) return;
    // A motion can also create the entry; TouchSet turns the first feed of an unknown id into
    // Began.
    it = fingers.emplace(keyOf, SdlState::Finger{freeFingerId(), {}}).first;
  }
  it->second.pos = fingerPoint(e.x, e.y);
  feedTouch(it->second.id, phase, it->second.pos);
  // Erase last, since the feed above reads through the iterator. This also frees the id for the
  // next finger.
  if (phase == TouchPhase::Ended) fingers.erase(it);
}

void controllerAdded(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  // The added event carries a device index, but the removed event carries an instance id, so the
  // handle is stored under the instance id.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  sdl().controllers[id] = ControllerHandle(c);
}

// Everything held goes up: the window no longer sees the releases.
void letGo() {
  SdlState& s = sdl();
  for (const auto& k : s.keysHeld) feedKey(k, false);
  for (int b : s.mouseHeld) feedMouseButton(b, false);
  for (int b : s.controllerHeld) feedControllerButton(b, false);
  for (const auto& [key, f] : s.fingers) feedTouch(f.id, TouchPhase::Canceled, f.pos);
  // Cleared only after the loops that read them. A finger release arriving later finds no entry
  // and is ignored.
  s.keysHeld.clear();
  s.mouseHeld.clear();
  s.controllerHeld.clear();
  s.fingers.clear();
}

void controllerRemoved(SDL_JoystickID id) {
  sdl().controllers.erase(id);
  // Covers SDL's axes 0 to 5, the two sticks and two triggers, which would otherwise keep their
  // last fed values after the device is gone.
  for (int a = 0; a < 6; ++a) feedControllerAxis(a, 0);
  for (int b : sdl().controllerHeld) feedControllerButton(b, false);
  sdl().controllerHeld.clear();
}

}  // namespace

bool handleSdlEvent(const SDL_Event& e, int windowHeight, Vec2 pixelScale) {
  const Window window{windowHeight, pixelScale};
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key, e.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEMOTION:
      feedMousePosition(windowPoint(e.motion.x, e.motion.y, window));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN, window);
      return true;
    case SDL_MOUSEWHEEL: {
      float steps = e.wheel.preciseY;
      // SDL reports flipped (natural) scrolling with the sign reversed; negating makes both
      // directions mean the same.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      feedMouseWheel(steps);
      return true;
    }
    case SDL_FINGERDOWN:
      finger(e.tfinger, TouchPhase::Began);
      return true;
    case SDL_FINGERMOTION:
      finger(e.tfinger, TouchPhase::Moved);
      return true;
    case SDL_FINGERUP:
      finger(e.tfinger, TouchPhase::Ended);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      controllerAdded(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      controllerRemoved(e.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      int a = e.caxis.axis;
      // Stick axes come first in SDL's order and span both signs; triggers follow and run from 0
      // up, so they get no dead zone. SDL's stick y grows downwards, hence the flip.
      bool stick = a <= SDL_CONTROLLER_AXIS_RIGHTY;
      bool flip = a == SDL_CONTROLLER_AXIS_LEFTY || a == SDL_CONTROLLER_AXIS_RIGHTY;
      float v = stick ? stickValue(e.caxis.value, flip)
                      : std::max(0.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      feedControllerAxis(a, v);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (down)
        sdl().controllerHeld.insert(e.cbutton.button);
      else
        sdl().controllerHeld.erase(e.cbutton.button);
      feedControllerButton(e.cbutton.button, down);
      return true;
    }
    case SDL_WINDOWEVENT:
      // Returns false even after letting go, because a window event does not count as input.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) letGo();
      return false;
    default:
      return false;
  }
}

// Destroying the handles closes the devices while SDL is still running, instead of leaving them to
// static destruction at exit.
void closeSdlControllers() {
  sdl().controllers.clear();
}

}  // namespace sb::input
