// The time box of the sea run's heads-up display, as the city's: a shaded box at
// the top centre with the caption "LEVEL n  -  TIME LEFT" over the time left (the
// controller's RemainingTime label, moved into the box), driven by SeaRunHud.
#pragma once

#include "game/scenes/SecondController.h"

namespace seabed {

// Call after addSecondController, so the display starts after the controller.
void addSeaRunHud(const SecondController& controller);

}  // namespace seabed
