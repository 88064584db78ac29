#include "engine/app/Flags.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace sb::app {

const std::vector<FlagInfo>& flagTable() {
  static const std::vector<FlagInfo> t = {
      {"--help", "", "list the flags and exit"},
      {"--headless", "", "run without a window (software rendering, fixed frame time)"},
      {"--size", "WxH", "window or image size in pixels (default 1280x720)"},
      {"--scene", "NAME", "start in the named scene instead of the title"},
      {"--scenario", "FILE", "run a scenario script against the game, then exit"},
      {"--data-dir", "DIR", "keep the saved progress in DIR"},
      {"--seed", "N", "seed the random source (runs with the same seed repeat)"},
      {"--log", "FILE", "also write the log to FILE"},
      {"--mute", "", "no sound device; sound is still mixed silently"},
      {"--screenshot", "FILE", "write a PNG of the screen after --frames frames, then exit"},
      {"--frames", "N", "quit after N frames"},
      {"--dt", "SECONDS", "the fixed frame time of headless runs (default 1/60)"},
      {"--ads", "fill=F,latency=S",
       "ad stand-ins: fill rate 0..1, load latency s (also duration=S)"},
      {"--demo", "", "the attract run: every screen, level 0 by the autopilot (headless default)"},
      {"--no-vsync", "", "do not wait for the display between frames"},
      {"--no-render", "", "simulate without drawing (headless, no GL context, no screenshots)"},
      {"--record", "FILE", "write what the player does as a scenario that replays the run"},
      {"--no-msaa", "", "draw without 4x multisampling (jagged edges, a little faster)"},
      {"--target-fps", "N",
       "draw the 3D image smaller when frames are slower than N a second (0 off; default 30 in a "
       "window, off headless)"},
  };
  return t;
}

std::string helpText() {
  std::string s = "usage: seabed [flags]\n";
  for (auto& f : flagTable()) {
    std::string left = std::string("  ") + f.name + (f.arg[0] ? std::string(" ") + f.arg : "");
    // Pads short entries so the help lines up: "  --mute" has 8 characters and gets 22 blanks. A
    // longer entry would be left whole, not cut.
    if (left.size() < 30) left.resize(30, ' ');
    s += left + " " + f.help + "\n";
  }
  return s;
}

// `v` in quotes for a message, every control character written as an escape, so
// that a value holding a line break still makes one line.
std::string shownValue(const std::string& v) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : v) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

namespace {
// Accepts a sign and leading blanks, as strtoll does, so callers check the range themselves. The
// whole text must be used: "12x" stops at the x and fails. out may be changed even on failure.
bool toInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return *end == '\0' && errno == 0;
}
// Digits only: no sign, no blanks, nothing past 64 bits.
bool toUnsigned(const std::string& s, unsigned long long& out) {
  // The digit test comes first because strtoull would take "-1" and wrap it to the largest 64-bit
  // value.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  out = std::strtoull(s.c_str(), nullptr, 10);
  return errno == 0;
}
}  // namespace

namespace {

// The flags without a value; false when a is none of them.
bool switchFlag(const std::string& a, Flags& f) {
  if (a == "--help" || a == "-h") {
    f.help = true;
  } else if (a == "--headless") {
    f.headless = true;
  } else if (a == "--mute") {
    f.mute = true;
  } else if (a == "--demo") {
    f.demo = true;
  } else if (a == "--no-vsync") {
    f.vsync = false;
  } else if (a == "--no-render") {
    f.noRender = true;
    f.headless = true;
  } else if (a == "--no-msaa") {
    f.msaa = false;
  } else {
    return false;
  }
  return true;
}

// The field of a flag whose value is kept as written; null when a is none of them.
std::string* textField(const std::string& a, Flags& f) {
  if (a == "--record") return &f.record;
  if (a == "--scene") return &f.scene;
  if (a == "--scenario") return &f.scenario;
  if (a == "--data-dir") return &f.dataDir;
  if (a == "--log") return &f.logFile;
  if (a == "--screenshot") return &f.screenshot;
  if (a == "--ads") return &f.ads;
  return nullptr;
}

bool numberFlag(const std::string& a) {
  return a == "--size" || a == "--seed" || a == "--frames" || a == "--dt" || a == "--target-fps";
}

// Reads the value of a number flag into f; false with the reason in error when it
// is out of its range.
bool readNumber(const std::string& a, const std::string& v, Flags& f, std::string& error) {
  if (a == "--size") {
    auto x = v.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !toInt(v.substr(0, x), w) || !toInt(v.substr(x + 1), h) ||
        w < 16 || h < 16 || w > 8192 || h > 8192) {
      error = "flag --size needs WxH, e.g. 1280x720 (use --help)";
      return false;
    }
    f.width = static_cast<int>(w);
    f.height = static_cast<int>(h);
  } else if (a == "--seed") {
    unsigned long long seed = 0;
    if (!toUnsigned(v, seed)) {
      error =
          "flag --seed needs a whole number from 0 to 18446744073709551615, got " + shownValue(v);
      return false;
    }
    f.seed = seed;
  } else if (a == "--frames") {
    long long n = 0;
    if (!toInt(v, n) || n < 0 || n > engine::kMaxFrames) {
      error = "flag --frames needs a whole number from 0 to " + std::to_string(engine::kMaxFrames) +
              ", got " + shownValue(v);
      return false;
    }
    f.frames = n;
  } else if (a == "--target-fps") {
    long long n = 0;
    if (!toInt(v, n) || n < 0 || n > 240) {
      error = "flag --target-fps needs a whole number from 0 to 240, got " + shownValue(v);
      return false;
    }
    f.targetFps = static_cast<float>(n);
  } else {  // --dt
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (v.empty() || *end != '\0' || !std::isfinite(d) || d < engine::kMinFrameTime ||
        d > engine::kMaxFrameTime) {
      error = "flag --dt needs seconds from " + formatFloat(engine::kMinFrameTime) + " to " +
              formatFloat(engine::kMaxFrameTime) + ", got " + shownValue(v);
      return false;
    }
    f.dt = static_cast<float>(d);
  }
  return true;
}

// The value after flag args[i] (i then points at it). Every flag's value is a
// name or a number: an empty one is refused rather than taken for the default
// (an empty --data-dir would mean the player's own).
bool takeValue(const std::vector<std::string>& args, size_t& i, std::string& out,
               std::string& error) {
  const std::string& a = args[i];
  if (i + 1 >= args.size()) {
    error = "flag " + a + " needs a value (use --help)";
    return false;
  }
  out = args[++i];
  if (out.empty()) {
    error = "flag " + a + " needs a value, got an empty one (use --help)";
    return false;
  }
  return true;
}

std::string unknownFlag(const std::string& a) {
  const bool plain = std::all_of(a.begin(), a.end(), [](char c) {
    return static_cast<unsigned char>(c) > 0x20 && c != 0x7f && c != '"' && c != '\\';
  });
  return "unknown flag " + (plain && !a.empty() ? a : shownValue(a)) + " (use --help)";
}

// Flags that cannot go together.
bool consistent(const Flags& f, std::string& error) {
  if (!f.record.empty() && f.demo) {
    error = "flag --record cannot be used with --demo: the attract run plays itself";
    return false;
  }
  if (f.noRender && !f.screenshot.empty()) {
    error = "flag --screenshot cannot be used with --no-render: nothing is drawn";
    return false;
  }
  return true;
}

}  // namespace

std::optional<Flags> parseFlags(const std::vector<std::string>& args, std::string& error) {
  Flags f;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (switchFlag(a, f)) continue;
    std::string* text = textField(a, f);
    if (!text && !numberFlag(a)) {
      error = unknownFlag(a);
      return std::nullopt;
    }
    std::string v;
    if (!takeValue(args, i, v, error)) return std::nullopt;
    if (text)
      *text = v;
    else if (!readNumber(a, v, f, error))
      return std::nullopt;
  }
  if (!consistent(f, error)) return std::nullopt;
  return f;
}

}  // namespace sb::app
