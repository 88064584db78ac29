// The --ads settings and the SDK-wide calls.
#include <cmath>
#include <string>

#include "engine/ads/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace sb::ads {
namespace {

// Strips spaces and tabs only. For " fill " b is 1 and e is 4, so 4 characters are kept.
std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::string describe(const AdSettings& s) {
  return "fill=" + formatFloat(s.fill) + " latency=" + formatFloat(s.latency) +
         " duration=" + formatFloat(s.duration);
}

}  // namespace

// Starts from the defaults, so keys left out keep theirs and blank text gives them all. A repeated
// key takes its last value, and one bad pair rejects the whole text.
std::optional<AdSettings> parseAdSettings(std::string_view text, std::string* error) {
  AdSettings out;
  auto fail = [&](const std::string& why) -> std::optional<AdSettings> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (trim(text).empty()) return out;
  size_t pos = 0;
  // The test includes the end, so a trailing comma is an error: "fill=1," has size 7 and pos
  // reaches 7, which gives an empty pair.
  while (pos <= text.size()) {
    size_t comma = text.find(',', pos);
    if (comma == std::string_view::npos) comma = text.size();
    std::string pair = trim(text.substr(pos, comma - pos));
    pos = comma + 1;
    size_t eq = pair.find('=');
    if (eq == std::string::npos) return fail("\"" + pair + "\" is not key=value");
    std::string key = trim(std::string_view(pair).substr(0, eq));
    std::string value = trim(std::string_view(pair).substr(eq + 1));
    auto n = parseNumber(value);
    // NaN would pass the range tests below, since every comparison with it is false.
    if (!n || !std::isfinite(*n)) return fail(key + ": \"" + value + "\" is not a number");
    if (key == "fill") {
      if (*n < 0 || *n > 1) return fail("fill must be between 0 and 1, not " + value);
      out.fill = *n;
    } else if (key == "latency") {
      if (*n < 0) return fail("latency must not be negative, not " + value);
      out.latency = *n;
    } else if (key == "duration") {
      if (*n <= 0) return fail("duration must be positive, not " + value);
      out.duration = *n;
    } else {
      return fail("unknown key \"" + key + "\" (keys: fill, latency, duration)");
    }
  }
  return out;
}

// Bad text never stops the game: it costs one log line and gives the defaults.
AdSettings adSettingsFromFlag(std::string_view text) {
  std::string error;
  if (auto s = parseAdSettings(text, &error)) return *s;
  AdSettings defaults;
  logLine("ads: bad --ads \"" + std::string(text) + "\": " + error + "; using " +
          describe(defaults));
  return defaults;
}

// Stores the values without the parser's range checks. Tasks already scheduled keep their due
// times, but the reward is read when a countdown ends, so a change reaches a rewarded video
// already on screen.
void configure(const AdSettings& s) {
  auto& r = detail::Runtime::get();
  std::lock_guard lock(r.m);
  r.settings = s;
  detail::logAds("configure " + describe(s));
}

void setUnitReward(const std::string& adUnitId, Reward reward) {
  auto& r = detail::Runtime::get();
  std::lock_guard lock(r.m);
  r.unitRewards[adUnitId] = reward;
}

Reward unitReward(const std::string& adUnitId) {
  auto& r = detail::Runtime::get();
  std::lock_guard lock(r.m);
  return r.rewardOf(adUnitId);
}

// Returns a copy, made while the lock is still held.
AdSettings settings() {
  auto& r = detail::Runtime::get();
  std::lock_guard lock(r.m);
  return r.settings;
}

void waitIdle() {
  detail::Runtime::get().waitIdle();
}

// Call it from a thread other than the worker, where it is refused.
void resetSdk() {
  detail::Runtime::get().reset();
}

const char* positionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return "top";
    case AdPosition::Bottom:
      return "bottom";
    case AdPosition::TopLeft:
      return "top-left";
    case AdPosition::TopRight:
      return "top-right";
    case AdPosition::BottomLeft:
      return "bottom-left";
    case AdPosition::BottomRight:
      return "bottom-right";
  }
  return "?";
}

}  // namespace sb::ads
