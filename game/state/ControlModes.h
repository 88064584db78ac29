// Control-mode codes under "controls" and what each does.
//
// A mode sets the vehicle package's two steering flags and greys its own button of
// the three mode buttons. The two sets of screens give codes 1 and 2 opposite
// meanings; each set is consistent in itself. Every mode handler and every start-up
// that greys buttons reads these tables.
#pragma once

#include <optional>
#include <string>

namespace seabed {

enum class ModeButton { Accelerometer, Steering, Control };

struct ControlMode {
  int code;
  const char* handler;  // the operation name of the handler in that set
  bool steerByAccelerometer;
  bool steerByWheel;
  ModeButton greyed;  // the button made not interactable; the other two are made interactable
};

enum class ScreenSet { First, Second };

// nullopt for codes other than 0, 1, 2: such values leave the buttons as configured.
std::optional<ControlMode> controlMode(ScreenSet set, int code);

// Chooses mode: stores its code under "controls" and sets the vehicle package's
// two steering flags from it. Greying the buttons is the screen's own part.
void applyControlMode(const ControlMode& mode);

// As a gameplay scene of `set` starts: sets the two steering flags from the stored
// "controls" read with that set's meaning (first set: 1 the wheel, 2 the buttons;
// second set the reverse), so the car steers the way the scene's own mode buttons
// show, whichever set's screen stored the code. Stores nothing; other values leave
// the flags as they are.
void applyStoredControlMode(ScreenSet set);

}  // namespace seabed
