#include "game/session/LevelProgress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"

namespace seabed {

namespace {

// a + b kept inside the 32-bit range: a level number or balance at the top of the
// range must not wrap round to a negative one.
int32_t addClamped(int32_t a, int32_t b) {
  int64_t s = static_cast<int64_t>(a) + b;
  s = std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(s);
}

}  // namespace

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
  sb::prefs::setInt(keys::kUnlockedLevels, addClamped(sb::prefs::getInt(levelKey), 1));
  sb::prefs::setInt(keys::kCoins, addClamped(sb::prefs::getInt(keys::kCoins), reward));
  return true;
}

}  // namespace seabed
