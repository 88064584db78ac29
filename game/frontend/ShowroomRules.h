// The rules both showrooms share: reading a car's lock, stepping through the
// cars, buying one, and the steering mode with its greyed button.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/ui/Ui.h"
#include "game/state/ControlModes.h"

namespace seabed::showroom {

// Whether car n (1 and up) is locked; nothing when its stored row is neither
// locked nor unlocked (the screen then stays as it was).
std::optional<bool> carLocked(int n);

// Moves the shown car one step (delta +1 or -1) within 0..count-1 and stores it as
// the chosen car; a step past either end, or from outside the range, does nothing.
void stepCar(int32_t& shown, int delta, int count);

// Buys car n for `price` coins when the balance covers it; whether it did.
bool unlockCar(int n, int32_t price);

// The three mode buttons: the chosen mode's is greyed, the other two interactable.
struct ModeButtons {
  sb::Ref<sb::ui::Button>& accelerometer;
  sb::Ref<sb::ui::Button>& steering;
  sb::Ref<sb::ui::Button>& control;
};
void greyModeButton(const ControlMode& mode, const ModeButtons& buttons);

// Applies the set's mode `code` to the vehicle package and greys its button; an
// unknown code does nothing.
void setMode(ScreenSet set, int code, const ModeButtons& buttons);

}  // namespace seabed::showroom
