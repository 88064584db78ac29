// The courses of both gameplay scenes: roads over and under the sea, built from
// solid pieces, one root object per level.
//
// A level root "level<L>" holds (all names exact, found with findChild):
//   "startingpoint<L>"  where the car starts: its position and rotation; the car
//                       faces +Z of that rotation
//   "Road"              road pieces (static BoxColliders): flat runs, ramps down
//                       into the sea and up out of it, bridges on pylons
//   "SeaSurface"        the sea's surface (visual, y = 0); the road dips below it
//   "Seabed"            the sand far below (visual)
//   "Finish"            a solid block across the road at its end (BoxCollider, not
//                       a trigger) under a visible finish arch; the car drives into it
//   "DeathZone"         one or more trigger volumes (BoxCollider isTrigger) below the
//                       course; a car that falls off ends up there
//   "Water"             one or more solid boxes (BoxCollider, not a trigger): the open
//                       sea beside the road and before and after it
//   "Ring0", "Ring1"..  on some levels, a chain of rings across the road (each a
//                       BoxCollider isTrigger with a ring-shaped visual); Ring0 starts
//                       shown, the others hidden; each ring k has a passed marker
//                       "Ring<k>Yellow" beside it in the level root, hidden
//   "Waypoint0".."WaypointN"  empty objects along the road's centre, from the start
//                       to just past the finish, for the autopilot
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "game/state/Identifiers.h"

namespace seabed::courses {

using ids::kCitySet;
using ids::kSeaRunSet;

struct Course {
  sb::Object root;        // "level<L>", active
  float timeLimit = 0;    // seconds a decent driver beats with a margin
  int waypointCount = 0;  // Waypoint0 .. Waypoint<count-1>
  int ringCount = 0;      // Ring0 .. Ring<count-1>; 0 when the level has no rings
};

// Levels of a set (at least five); 0 for an unknown set.
int levelCount(int set);

// Builds level `level` of `set` as a new active root object. An unknown set or
// level writes one log line and gives a Course with no root.
Course buildLevel(int set, int level);

// The time limit of a level in seconds, without building it (0 when unknown).
float timeLimit(int set, int level);

// Name helpers.
using ids::levelRootName;
using ids::ringMarkerName;
using ids::ringName;
using ids::waypointName;

}  // namespace seabed::courses
