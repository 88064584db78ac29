/*
 * Puts the chosen level, the car and the time limit in place during one walk over the level roots.
 */
#include "game/session/LevelStart.h"

#include "game/state/Identifiers.h"

namespace seabed {

void startChosenLevel(sb::Array<sb::Object>& levels, const sb::Array<float>& times, int level,
                      sb::Object car, float& remaining, const std::function<void(int)>& eachLevel) {
  for (int i = 0; i < levels.size(); ++i) {
    if (eachLevel) eachLevel(i);
    if (i != level) continue;
    levels[i].setActive(true);
    sb::Transform start = sb::Object::find(ids::startPointName(level)).transform();
    car.transform().setPosition(start.position());
    car.transform().setRotation(start.rotation());
    // Reached only after the car is placed, so an error from the start-point lookup leaves
    // remaining as it was.
    remaining = times[level];
  }
}

}  // namespace seabed
