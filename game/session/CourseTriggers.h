// Puts the course triggers on a level built by game/scenes/Courses.h.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

// Walks the tree under courseRoot (a level root, or any object above level roots;
// inactive objects count) and adds, by object name:
//   "Finish"     finishpoint (set 0, "city") or FinishPoint (set 1, "searun")
//   "DeathZone"  DeathPoint
//   "Water"      waterhit
//   "Ring<k>"    ring1, chained with the other rings of the same parent in number
//                order: Yellow = "Ring<k>Yellow" beside it, Next = [Ring<k+1>],
//                previousYellow = [Ring<k-1>Yellow] (empty at the chain's ends)
// An object that already carries the trigger gets no second one. An unknown set,
// or a course without a finish, writes one log line (the other triggers still go on).
void attachCourseTriggers(sb::Object courseRoot, int set);

}  // namespace seabed
