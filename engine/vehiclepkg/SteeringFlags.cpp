#include "engine/vehiclepkg/SteeringFlags.h"

namespace sb::vehiclepkg {
namespace {

// Process-wide on purpose: the choice made in a showroom lasts into every level.
struct Flags {
  bool accelerometer = false;
  bool wheel = false;
};

Flags& flags() {
  // Built on the first call, so code running during static initialisation can already use it.
  static Flags f;
  return f;
}

}  // namespace

void setSteerByAccelerometer(bool on) {
  flags().accelerometer = on;
}
bool steerByAccelerometer() {
  return flags().accelerometer;
}
void setSteerByWheel(bool on) {
  flags().wheel = on;
}
bool steerByWheel() {
  return flags().wheel;
}
void resetFlags() {
  flags() = Flags{};
}

SB_AREA_RESET(vehiclepkg, resetFlags);

ControlLayout layoutFor(bool byAccelerometer, bool byWheel) {
  if (byAccelerometer) return ControlLayout::Tilt;
  return byWheel ? ControlLayout::Wheel : ControlLayout::Buttons;
}

ControlLayout currentLayout() {
  return layoutFor(steerByAccelerometer(), steerByWheel());
}

const char* layoutName(ControlLayout l) {
  switch (l) {
    case ControlLayout::Buttons:
      return "buttons";
    case ControlLayout::Wheel:
      return "wheel";
    case ControlLayout::Tilt:
      return "tilt";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "buttons";
}

}  // namespace sb::vehiclepkg
