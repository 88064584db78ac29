// The level timer's label: minutes, seconds and hundredths of a number of seconds,
// each written with at least two digits and joined by colons (125.5 -> "02:05:50",
// -0.016 -> "00:00:-01").
#pragma once

#include <cstdint>
#include <string>

namespace seabed {

struct TimerFields {
  int32_t minutes = 0;
  int32_t seconds = 0;     // remainder of t / 60, with the sign of t
  int32_t hundredths = 0;  // remainder of t * 100 / 100, with the sign of t
  std::string text;
};

// Each part is truncated toward zero; a negative part is written as a minus sign
// followed by at least two digits. Values outside the 32-bit range are clamped.
TimerFields timerLabel(float timerCounter);

}  // namespace seabed
