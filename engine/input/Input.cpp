#include "engine/input/Input.h"

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/input/Switches.h"
#include "engine/input/Touches.h"

namespace sb::input {
namespace {

// How fast the key-driven axes move towards the keys' target, units per second.
constexpr float kAxisSpeed = 3.0f;
constexpr int kMouseButtons = 3;
constexpr int kControllerAxes = 6;  // left X, left Y, right X, right Y, left and right trigger

// Names here must be in lower case: isKey lowers the name it is asked about, so an entry with a
// capital would never match.
const std::set<std::string>& keyNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> n = {"space",     "return",     "escape",      "tab",
                               "backspace", "up",         "down",        "left",
                               "right",     "left shift", "right shift", "left ctrl"};
    for (char c = 'a'; c <= 'z'; ++c) n.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) n.insert(std::string(1, c));
    for (int i = 1; i <= 12; ++i) n.insert("f" + std::to_string(i));
    return n;
  }();
  return names;
}

// Key names are matched in any letter case: "C" is the key the help text calls C.
std::string keyId(const std::string& name) {
  std::string id = name;
  for (char& c : id)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return id;
}

// Values that last until they are fed again, so latchFrame copies them and does not clear pending.
struct Levels {
  Vec3 acceleration{0, 0, -1};
  std::map<std::string, float> held;                            // feedAxis
  std::map<std::string, std::map<std::string, float>> sources;  // axis -> source -> value
  std::array<float, kControllerAxes> controller{};
};

struct State {
  detail::SwitchSet keys, mouseButtons, controllerButtons, fedButtons;
  detail::TouchSet touches;
  Levels pending, now;  // fed since the frame started / in effect this frame

  Vec2 pendingMouse;
  bool pendingMouseFed = false;
  float pendingWheel = 0;
  Vec2 mouse, mouseDelta;
  bool mouseKnown = false;
  float wheel = 0;
  bool accelerometer = false;  // the device has reported its tilt

  float smoothVertical = 0, smoothHorizontal = 0;
  struct Combined {
    bool held = false, down = false, up = false;
  };
  std::map<std::string, Combined> buttons;
  Vec2 screen{1280, 720};
};

State& st() {
  static State s;
  return s;
}

bool validMouseButton(int b) {
  return b >= 0 && b < kMouseButtons;
}

// Two keys for one direction count once and opposite ones cancel: up with w gives 1, and s added
// gives 0.
float keyTarget(const char* plus1, const char* plus2, const char* minus1, const char* minus2) {
  const auto& k = st().keys;
  float v = 0;
  if (k.held(plus1) || k.held(plus2)) v += 1;
  if (k.held(minus1) || k.held(minus2)) v -= 1;
  return v;
}
float verticalTarget() {
  return keyTarget("up", "w", "down", "s");
}
float horizontalTarget() {
  return keyTarget("right", "d", "left", "a");
}

// At 0.02 s a frame the step is 0.06, so 0 to 1 takes 17 frames. From 0.5 towards -1 the value
// restarts at 0 and ends this frame at -0.06; on release it glides back instead.
float smoothTowards(float current, float target, float dt) {
  if (target != 0 && current * target < 0) current = 0;  // reversing snaps through zero
  return moveTowards(current, target, kAxisSpeed * dt);
}

// The larger in magnitude wins; the earlier one on a tie.
float larger(float a, float b) {
  return std::fabs(b) > std::fabs(a) ? b : a;
}

float heldValue(const std::string& axis) {
  auto it = st().now.held.find(axis);
  return it == st().now.held.end() ? 0.0f : it->second;
}

float sourcesSum(const std::string& axis) {
  auto it = st().now.sources.find(axis);
  if (it == st().now.sources.end()) return 0;
  float sum = 0;
  for (const auto& [source, v] : it->second) sum += v;
  return sum;
}

// Pointer movement this frame in pixels: the mouse's, or when the mouse did not
// move, the first finger's (a touch screen drives the pointer axes with it).
Vec2 pointerDelta() {
  State& s = st();
  if (s.mouseDelta.x != 0 || s.mouseDelta.y != 0) return s.mouseDelta;
  const auto& t = s.touches.touches();
  return t.empty() ? Vec2{} : t.front().deltaPosition;
}

float safe(float extent) {
  return extent > 0 ? extent : 1.0f;
}

// The axis before fed holds and sources: keys (smoothed or raw), stick, pointer.
float deviceAxis(const std::string& name, bool smoothed) {
  State& s = st();
  if (name == "Vertical")
    return larger(smoothed ? s.smoothVertical : verticalTarget(), s.now.controller[1]);
  if (name == "Horizontal")
    return larger(smoothed ? s.smoothHorizontal : horizontalTarget(), s.now.controller[0]);
  // A move across the whole screen is 10, so 64 pixels on a width of 1280 give 0.5.
  if (name == "Mouse X") return pointerDelta().x / safe(s.screen.x) * 10.0f;
  if (name == "Mouse Y") return pointerDelta().y / safe(s.screen.y) * 10.0f;
  if (name == "Mouse ScrollWheel") return s.wheel / 10.0f;
  return 0;
}

bool isPointerAxis(const std::string& name) {
  return name == "Mouse X" || name == "Mouse Y" || name == "Mouse ScrollWheel";
}

float axisValue(const std::string& name, bool smoothed) {
  // Device and hold compete, sources add up: a stick at 0.4, a hold of 0.7 and sources of 0.2 and
  // 0.3 make 1.2, which is cut to 1 on a stick axis.
  float v = larger(deviceAxis(name, smoothed), heldValue(name)) + sourcesSum(name);
  // Pointer axes are movement, not a stick: they are not limited to -1..1.
  return isPointerAxis(name) ? v : clamp(v, -1.0f, 1.0f);
}

bool buttonSources(const std::string& name) {
  State& s = st();
  bool on = s.fedButtons.held(name);
  if (name == "Jump") on = on || s.keys.held("space") || s.controllerButtons.held("0");
  if (name == "Fire1") on = on || s.keys.held("left ctrl") || s.mouseButtons.held("0");
  if (name == "Pause") on = on || s.keys.held("escape") || s.controllerButtons.held("6");
  return on;
}

const State::Combined& combined(const std::string& name) {
  // Asking about an unknown name gives an all-false answer and adds no entry.
  static const State::Combined none;
  auto it = st().buttons.find(name);
  return it == st().buttons.end() ? none : it->second;
}

void latchFrame(float dt) {
  State& s = st();
  s.keys.latch();
  s.mouseButtons.latch();
  s.controllerButtons.latch();
  s.fedButtons.latch();
  s.touches.latch();
  s.now = s.pending;

  s.mouseDelta = {};
  if (s.pendingMouseFed) {
    if (s.mouseKnown) s.mouseDelta = s.pendingMouse - s.mouse;
    s.mouse = s.pendingMouse;
    s.mouseKnown = true;
    s.pendingMouseFed = false;
  }
  // The wheel is a sum of steps, not a level, so it starts again from 0 each frame.
  s.wheel = s.pendingWheel;
  s.pendingWheel = 0;

  s.smoothVertical = smoothTowards(s.smoothVertical, verticalTarget(), dt);
  s.smoothHorizontal = smoothTowards(s.smoothHorizontal, horizontalTarget(), dt);

  // Makes the built-in buttons part of the loop below without a feedButton call; needed each frame
  // because resetAll empties the map.
  s.buttons.try_emplace("Jump");
  s.buttons.try_emplace("Fire1");
  s.buttons.try_emplace("Pause");
  for (auto& [name, b] : s.buttons) {
    bool on = buttonSources(name);
    // Edges come from the joined sources: with space held, pressing the controller's button is no
    // new down, and up comes when the last one is let go.
    b.down = on && !b.held;
    b.up = !on && b.held;
    b.held = on;
  }
}

class InputSubsystem : public Subsystem {
 public:
  const char* name() const override { return "input"; }
  int order() const override { return -100; }
  // Unscaled time, so the axes keep their speed when game time is slowed or stopped.
  void beginFrame() override { latchFrame(time::unscaledDeltaTime()); }
};

}  // namespace

bool key(const std::string& name) {
  return st().keys.held(keyId(name));
}
bool keyDown(const std::string& name) {
  return st().keys.down(keyId(name));
}
bool keyUp(const std::string& name) {
  return st().keys.up(keyId(name));
}

float axis(const std::string& name) {
  return axisValue(name, true);
}
float axisRaw(const std::string& name) {
  return axisValue(name, false);
}

// Unlike key names, button names are matched exactly: jump is not Jump.
bool button(const std::string& name) {
  return combined(name).held;
}
bool buttonDown(const std::string& name) {
  return combined(name).down;
}
bool buttonUp(const std::string& name) {
  return combined(name).up;
}

bool mouseButton(int b) {
  return validMouseButton(b) && st().mouseButtons.held(std::to_string(b));
}
bool mouseButtonDown(int b) {
  return validMouseButton(b) && st().mouseButtons.down(std::to_string(b));
}
bool mouseButtonUp(int b) {
  return validMouseButton(b) && st().mouseButtons.up(std::to_string(b));
}
Vec2 mousePosition() {
  return st().mouse;
}

int touchCount() {
  return static_cast<int>(st().touches.touches().size());
}
// i is the place in this frame's list, not the id given to feedTouch.
Touch touch(int i) {
  const auto& t = st().touches.touches();
  if (i < 0 || i >= static_cast<int>(t.size()))
    throw IndexError("touch " + std::to_string(i) + " of " + std::to_string(t.size()));
  return t[static_cast<size_t>(i)];
}

Vec3 acceleration() {
  return st().now.acceleration;
}

bool hasAccelerometer() {
  return st().accelerometer;
}

Vec2 screenSize() {
  return st().screen;
}
void setScreenSize(Vec2 size) {
  // A size that is not positive is ignored and the last good one stays, as the pointer axes divide
  // by it.
  if (size.x > 0 && size.y > 0) st().screen = size;
}

bool isKey(const std::string& name) {
  return keyNames().count(keyId(name)) > 0;
}

namespace {
std::function<void(const FeedEvent&)>& listener() {
  static std::function<void(const FeedEvent&)> l;
  return l;
}
void report(FeedEvent::Kind kind, const std::string& name, int index, bool down, Vec3 value = {},
            TouchPhase phase = TouchPhase::Began) {
  if (auto& l = listener()) l(FeedEvent{kind, name, index, down, value, phase});
}
}  // namespace

void setFeedListener(std::function<void(const FeedEvent&)> l) {
  listener() = std::move(l);
}

void feedKey(const std::string& name, bool down) {
  if (!isKey(name)) {
    logLine("unknown key \"" + name + "\"");
    return;
  }
  report(FeedEvent::Kind::Key, keyId(name), 0, down);
  st().keys.feed(keyId(name), down);
}

void feedMouseButton(int b, bool down) {
  if (!validMouseButton(b)) {
    logLine("unknown mouse button " + std::to_string(b));
    return;
  }
  report(FeedEvent::Kind::MouseButton, "", b, down);
  st().mouseButtons.feed(std::to_string(b), down);
}

void feedMousePosition(Vec2 pixels) {
  report(FeedEvent::Kind::MousePosition, "", 0, false, {pixels.x, pixels.y, 0});
  // Only the last position before a frame counts, so several moves give one delta from the
  // position latched before.
  st().pendingMouse = pixels;
  st().pendingMouseFed = true;
}

void feedMouseWheel(float steps) {
  report(FeedEvent::Kind::MouseWheel, "", 0, false, {steps, 0, 0});
  // Adds up within a frame: 1 and 2 make 3, which the wheel axis shows as 0.3.
  st().pendingWheel += steps;
}

void feedTouch(int id, TouchPhase phase, Vec2 pixels) {
  report(FeedEvent::Kind::Touch, "", id, false, {pixels.x, pixels.y, 0}, phase);
  st().touches.feed(id, phase, pixels);
}

void feedAcceleration(Vec3 g) {
  report(FeedEvent::Kind::Acceleration, "", 0, false, g);
  st().pending.acceleration = g;
  st().accelerometer = true;
}

void feedAxis(const std::string& name, float value) {
  // A NaN or infinity would stay in the level until the next feed, so it is refused here.
  if (!std::isfinite(value)) return;
  report(FeedEvent::Kind::Axis, name, 0, false, {value, 0, 0});
  if (value == 0)
    st().pending.held.erase(name);
  else
    st().pending.held[name] = value;
}

void feedAxisSource(const std::string& source, const std::string& axis, float value) {
  if (!std::isfinite(value)) return;
  // Each source has its own entry, so one that feeds 0 lets go without touching the others on the
  // axis. There is no report here, so the listener does not hear of these values.
  auto& m = st().pending.sources[axis];
  if (value == 0)
    m.erase(source);
  else
    m[source] = value;
}

void feedButton(const std::string& name, bool down) {
  report(FeedEvent::Kind::Button, name, 0, down);
  st().fedButtons.feed(name, down);
  // Gives the name an entry for latchFrame to work on; without it button would stay false for a
  // name that is not built in.
  st().buttons.try_emplace(name);
}

void feedControllerAxis(int axisIndex, float value) {
  if (axisIndex < 0 || axisIndex >= kControllerAxes || !std::isfinite(value)) return;
  report(FeedEvent::Kind::ControllerAxis, "", axisIndex, false, {value, 0, 0});
  // The listener gets the value as fed; the stored one is limited to -1..1.
  st().pending.controller[static_cast<size_t>(axisIndex)] = clamp(value, -1.0f, 1.0f);
}

void feedControllerButton(int b, bool down) {
  if (b < 0) return;
  report(FeedEvent::Kind::ControllerButton, "", b, down);
  st().controllerButtons.feed(std::to_string(b), down);
}

void resetAll() {
  Vec2 screen = st().screen;  // the renderer's, not input state
  // Drops held buttons without an up edge, and mouseKnown goes back to false, so the next position
  // gives no delta. The feed listener is not part of State and stays.
  st() = State{};
  st().screen = screen;
}

SB_AREA_RESET(input, resetAll);

std::shared_ptr<Subsystem> makeInputSubsystem() {
  return std::make_shared<InputSubsystem>();
}

}  // namespace sb::input
