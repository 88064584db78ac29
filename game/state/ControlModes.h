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

// At the start of a run: sets the two steering flags from the stored "controls",
// read with the first set's meaning (1 the wheel, 2 the buttons), so the mode the
// player chose last time holds before any mode button is pressed. Stores nothing;
// other values leave the flags as they are.
void applyStoredControlMode();

}  // namespace seabed
