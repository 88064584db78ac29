#include "engine/scenario/DeviceLines.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Reflect.h"

namespace sb::scenario::detail {

namespace {

using input::FeedEvent;
using input::TouchPhase;

// Indexed by the numeric value of TouchPhase in both directions, so the order here must match the
// enum's.
const char* const kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};

void need(const std::vector<std::string>& t, size_t n, const char* usage) {
  if (t.size() != n) throw std::invalid_argument(std::string("usage: ") + usage);
}
float num(const std::string& s) {
  auto v = parseNumber(s);
  if (!v || !std::isfinite(*v)) throw std::invalid_argument("not a number: \"" + s + "\"");
  return static_cast<float>(*v);
}
// A position a device can report: pixels, held well inside what any screen (or a
// drag beyond the window's edge) gives, so that nothing downstream meets a value
// too large to work with.
constexpr float kMaxPixels = 65536;
float pixel(const std::string& s) {
  const float v = num(s);
  if (std::fabs(v) > kMaxPixels)
    throw std::invalid_argument("a position needs pixels from -65536 to 65536, got \"" + s + "\"");
  return v;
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
}  // namespace

std::string quoted(const std::string& s) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
      case '\\':
        out += '\\';
        out += ch;
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string token(const std::string& s) {
  bool plain = !s.empty();
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    plain = plain && c > 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '#';
  }
  return plain ? s : quoted(s);
}

size_t unescape(const std::string& line, size_t i, std::string& out) {
  const char c = line[i++];
  switch (c) {
    case 'n':
      out += '\n';
      return i;
    case 'r':
      out += '\r';
      return i;
    case 't':
      out += '\t';
      return i;
    case 'v':
      out += '\v';
      return i;
    case 'f':
      out += '\f';
      return i;
    case 'x':
      if (i + 2 <= line.size() && std::isxdigit(static_cast<unsigned char>(line[i])) &&
          std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
        out += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
        return i + 2;
      }
      out += c;
      return i;
    default:
      out += c;
      return i;
  }
}

std::string exactFloat(float v) {
  char buf[32];
  // Nine significant digits are enough to restore a finite float exactly; 0.1f is written as
  // 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

bool deviceLine(const std::vector<std::string>& line) {
  if (line.empty() || line[0] != "feed") return false;
  if (line.size() < 2)
    throw std::invalid_argument("usage: feed DEVICE ... (see docs/scenarios.md)");
  const std::vector<std::string> t(line.begin() + 1, line.end());
  const std::string& c = t[0];
  if (c == "mouse") {
    need(t, 3, "feed mouse BUTTON down|up");
    int b = whole(t[1]);
    if (b < 0 || b > 2) throw std::invalid_argument("mouse buttons are 0, 1 and 2");
    input::feedMouseButton(b, downOrUp(t[2]));
  } else if (c == "pointer") {
    need(t, 3, "feed pointer X Y");
    input::feedMousePosition({pixel(t[1]), pixel(t[2])});
  } else if (c == "wheel") {
    need(t, 2, "feed wheel STEPS");
    input::feedMouseWheel(num(t[1]));
  } else if (c == "touch") {
    need(t, 5, "feed touch ID PHASE X Y");
    input::feedTouch(whole(t[1]), phaseOf(t[2]), {pixel(t[3]), pixel(t[4])});
  } else if (c == "tilt") {
    need(t, 4, "feed tilt X Y Z");
    input::feedAcceleration({num(t[1]), num(t[2]), num(t[3])});
  } else if (c == "stick") {
    need(t, 3, "feed stick AXIS VALUE");
    int a = whole(t[1]);
    if (a < 0 || a > 5) throw std::invalid_argument("controller axes are 0 to 5");
    input::feedControllerAxis(a, num(t[2]));
  } else if (c == "pad") {
    need(t, 3, "feed pad BUTTON down|up");
    int b = whole(t[1]);
    if (b < 0) throw std::invalid_argument("controller buttons are 0 and up");
    input::feedControllerButton(b, downOrUp(t[2]));
  } else {
    throw std::invalid_argument("unknown device \"" + c +
                                "\" (mouse, pointer, wheel, touch, tilt, stick, pad)");
  }
  return true;
}

std::string lineFor(const FeedEvent& e) {
  using K = FeedEvent::Kind;
  const std::string n = std::to_string(e.index);
  switch (e.kind) {
    // Key, button and axis events give lines that the scenario runner reads itself, without going
    // through deviceLine.
    case K::Key:
      return "key " + quoted(e.name) + " " + upDown(e.down);
    case K::Button:
      return "button " + quoted(e.name) + " " + upDown(e.down);
    case K::Axis:
      return "axis " + quoted(e.name) + " " + exactFloat(e.value.x);
    case K::MouseButton:
      return "feed mouse " + n + " " + upDown(e.down);
    case K::MousePosition:
      return "feed pointer " + exactFloat(e.value.x) + " " + exactFloat(e.value.y);
    case K::MouseWheel:
      return "feed wheel " + exactFloat(e.value.x);
    // A touch with index 0 that began at (10.5, 20) gives "feed touch 0 began 10.5 20".
    case K::Touch:
      return "feed touch " + n + " " + kPhases[static_cast<int>(e.phase)] + " " +
             exactFloat(e.value.x) + " " + exactFloat(e.value.y);
    case K::Acceleration:
      return "feed tilt " + exactFloat(e.value.x) + " " + exactFloat(e.value.y) + " " +
             exactFloat(e.value.z);
    case K::ControllerAxis:
      return "feed stick " + n + " " + exactFloat(e.value.x);
    case K::ControllerButton:
      return "feed pad " + n + " " + upDown(e.down);
  }
  return "";
}

}  // namespace sb::scenario::detail
