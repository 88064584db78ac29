// What the course triggers share: reaching the running second level controller and
// the clear rule that opens the next level and pays for it.
#pragma once

#include "game/session/play_scene_code.h"

namespace seabed {

// The running second level controller. Raises sb::NullReferenceError when no
// play_scene_code has started in this scene (the class-wide reference is empty,
// or still names the controller of a scene that is gone), which ends the
// trigger's handler there: no panel, no change to the stored progress.
play_scene_code& runningLevelController();

// The clear rule. L is the level stored under levelKey ("levelnum" or
// "level_num"), U is "unlocked_levels". When L equals U, U becomes L + 1 and
// "coins" grows by reward; any other level changes nothing. Returns whether it paid.
bool applyLevelClear(const char* levelKey, int reward);

}  // namespace seabed
