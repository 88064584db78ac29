// The start-up both level controllers share: the chosen level's root brought to
// life, the car put on that level's start point, the level's time taken.
#pragma once

#include <functional>

#include "engine/core/Core.h"

namespace seabed {

// Walks the level roots in order, calling eachLevel(i) first for every one. At the
// chosen level: activates its root, moves car to the object named "startingpoint"
// followed by the level number (position first, then rotation, as it stands) and
// sets remaining to times[level]. A level with no root changes nothing. A missing
// start point or time raises the engine's error there, as any scene reference does.
void startChosenLevel(sb::Array<sb::Object>& levels, const sb::Array<float>& times, int level,
                      sb::Object car, float& remaining,
                      const std::function<void(int)>& eachLevel = {});

}  // namespace seabed
