#include "game/session/LevelProgress.h"

#include <cstdint>

#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"

namespace seabed {

play_scene_code& runningLevelController() {
  auto& ref = play_scene_code::instance;
  if (ref.empty()) throw sb::NullReferenceError("no level controller has started");
  if (!ref.alive()) throw sb::NullReferenceError("the level controller's scene is gone");
  return ref.get();
}

bool applyLevelClear(const char* levelKey, int reward) {
  const int32_t level = sb::prefs::getInt(levelKey);
  const int32_t frontier = sb::prefs::getInt(keys::kUnlockedLevels);
  if (level != frontier) return false;
  const sb::prefs::Together together;  // the next level and its reward as one
  sb::prefs::setInt(keys::kUnlockedLevels, keys::addClamped(sb::prefs::getInt(levelKey), 1));
  sb::prefs::addInt(keys::kCoins, reward);
  return true;
}

}  // namespace seabed
