// The two steering flags of the vehicle package and the control layout they choose.
//
// The flags hold for the whole run: scene loads leave them alone, and only the
// mode buttons change them. Both start off (the on-screen left and right buttons);
// resetFlags, this area's part of engine::reset(), puts them back.
#pragma once

namespace sb::vehiclepkg {

void setSteerByAccelerometer(bool on);
bool steerByAccelerometer();
void setSteerByWheel(bool on);
bool steerByWheel();
// Both flags off again (tests).
void resetFlags();

// The layout the flags choose. Tilt wins when both flags are on.
//   accelerometer off, wheel off: Buttons
//   accelerometer off, wheel on:  Wheel
//   accelerometer on (either):    Tilt
enum class ControlLayout { Buttons, Wheel, Tilt };
ControlLayout layoutFor(bool steerByAccelerometer, bool steerByWheel);
ControlLayout currentLayout();            // from the two flags
const char* layoutName(ControlLayout l);  // "buttons", "wheel", "tilt"

}  // namespace sb::vehiclepkg
