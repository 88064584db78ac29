#include "engine/scenario/DeviceLines.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Reflect.h"

namespace sb::scenario::detail {

namespace {

using input::FeedEvent;
using input::TouchPhase;

const char* const kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};

void need(const std::vector<std::string>& t, size_t n, const char* usage) {
  if (t.size() != n) throw std::invalid_argument(std::string("usage: ") + usage);
}
float num(const std::string& s) {
  auto v = parseNumber(s);
  if (!v || !std::isfinite(*v)) throw std::invalid_argument("not a number: \"" + s + "\"");
  return static_cast<float>(*v);
}
int whole(const std::string& s) {
  float v = num(s);
  if (v != std::floor(v) || std::fabs(v) > 1e6f)
    throw std::invalid_argument("not an integer: \"" + s + "\"");
  return static_cast<int>(v);
}
bool downOrUp(const std::string& s) {
  if (s != "down" && s != "up")
    throw std::invalid_argument("expected down or up, got \"" + s + "\"");
  return s == "down";
}
TouchPhase phaseOf(const std::string& s) {
  for (int i = 0; i < 5; ++i)
    if (s == kPhases[i]) return static_cast<TouchPhase>(i);
  throw std::invalid_argument("unknown touch phase \"" + s +
                              "\" (began, moved, stationary, ended, canceled)");
}
const char* upDown(bool down) {
  return down ? "down" : "up";
}
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string exactFloat(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

bool deviceLine(const std::vector<std::string>& t) {
  const std::string& c = t[0];
  if (c == "mouse") {
    need(t, 3, "mouse BUTTON down|up");
    int b = whole(t[1]);
    if (b < 0 || b > 2) throw std::invalid_argument("mouse buttons are 0, 1 and 2");
    input::feedMouseButton(b, downOrUp(t[2]));
  } else if (c == "pointer") {
    need(t, 3, "pointer X Y");
    input::feedMousePosition({num(t[1]), num(t[2])});
  } else if (c == "wheel") {
    need(t, 2, "wheel STEPS");
    input::feedMouseWheel(num(t[1]));
  } else if (c == "touch") {
    need(t, 5, "touch ID PHASE X Y");
    input::feedTouch(whole(t[1]), phaseOf(t[2]), {num(t[3]), num(t[4])});
  } else if (c == "tilt") {
    need(t, 4, "tilt X Y Z");
    input::feedAcceleration({num(t[1]), num(t[2]), num(t[3])});
  } else if (c == "stick") {
    need(t, 3, "stick AXIS VALUE");
    int a = whole(t[1]);
    if (a < 0 || a > 5) throw std::invalid_argument("controller axes are 0 to 5");
    input::feedControllerAxis(a, num(t[2]));
  } else if (c == "pad") {
    need(t, 3, "pad BUTTON down|up");
    int b = whole(t[1]);
    if (b < 0) throw std::invalid_argument("controller buttons are 0 and up");
    input::feedControllerButton(b, downOrUp(t[2]));
  } else {
    return false;
  }
  return true;
}

std::string lineFor(const FeedEvent& e) {
  using K = FeedEvent::Kind;
  const std::string n = std::to_string(e.index);
  switch (e.kind) {
    case K::Key:
      return "key " + quoted(e.name) + " " + upDown(e.down);
    case K::Button:
      return "button " + quoted(e.name) + " " + upDown(e.down);
    case K::Axis:
      return "axis " + quoted(e.name) + " " + exactFloat(e.value.x);
    case K::MouseButton:
      return "mouse " + n + " " + upDown(e.down);
    case K::MousePosition:
      return "pointer " + exactFloat(e.value.x) + " " + exactFloat(e.value.y);
    case K::MouseWheel:
      return "wheel " + exactFloat(e.value.x);
    case K::Touch:
      return "touch " + n + " " + kPhases[static_cast<int>(e.phase)] + " " + exactFloat(e.value.x) +
             " " + exactFloat(e.value.y);
    case K::Acceleration:
      return "tilt " + exactFloat(e.value.x) + " " + exactFloat(e.value.y) + " " +
             exactFloat(e.value.z);
    case K::ControllerAxis:
      return "stick " + n + " " + exactFloat(e.value.x);
    case K::ControllerButton:
      return "pad " + n + " " + upDown(e.down);
  }
  return "";
}

}  // namespace sb::scenario::detail
