// The attract run: the game plays its own loop, title to level selection, pressing
// the same buttons a player would.
//
// Title, showroom, first level selection, level 0 of "city" driven to the finish by
// the autopilot, then the level selection the clear panel leads to, with the next
// level open. A screenshot of each screen goes to out/; at the end it prints where
// they are and what the stored progress is. Headless it runs on the fixed frame
// time of the flags, so every run is the same; in a window it runs in real time
// and stops early when the window is closed.
#pragma once

#include "engine/app/Flags.h"

namespace seabed {

// Returns the exit code: 0 when every step was reached, 1 when one was not (the
// line before says which).
int runDemo(const sb::app::Flags& flags);

}  // namespace seabed
