/*
 * Splits a time into three truncated fields and joins them into the label text.
 */
#include "game/session/TimerLabel.h"

#include <cmath>
#include <limits>

namespace seabed {

namespace {

int32_t truncated(float v) {
  // NaN and out-of-range values are settled before the cast, because converting them to int32_t is
  // undefined behaviour in C++.
  if (std::isnan(v)) return 0;
  constexpr float lo = static_cast<float>(std::numeric_limits<int32_t>::min());
  constexpr float hi = 2147483520.0f;  // the largest float below 2^31
  if (v <= lo) return std::numeric_limits<int32_t>::min();
  if (v >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(v));
}

std::string twoDigits(int32_t n) {
  const bool negative = n < 0;
  // Widened to 64 bits before negating, as the smallest int32_t has no positive counterpart in 32
  // bits.
  std::string digits = std::to_string(negative ? -static_cast<int64_t>(n) : n);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

}  // namespace

TimerFields timerLabel(float t) {
  TimerFields f;
  f.minutes = truncated(t / 60.0f);
  f.seconds = truncated(std::fmod(t, 60.0f));
  f.hundredths = truncated(std::fmod(t * 100.0f, 100.0f));
  f.text = twoDigits(f.minutes) + ":" + twoDigits(f.seconds) + ":" + twoDigits(f.hundredths);
  return f;
}

}  // namespace seabed
