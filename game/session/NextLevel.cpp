#include "game/session/NextLevel.h"

#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"

namespace seabed {

SB_REFLECT(NextLevel) {
  r.field("levelKey", &NextLevel::levelKey)
      .field("levelCount", &NextLevel::levelCount)
      .field("button", &NextLevel::button)
      .readOnly("open", [](const NextLevel& n) { return std::string(n.open() ? "1" : "0"); });
  r.op("advance", &NextLevel::advance);
}

bool NextLevel::open() const {
  if (levelKey.empty()) return false;
  const int32_t level = sb::prefs::getInt(levelKey);
  if (level < 0 || level >= levelCount - 1) return false;  // no overflow at the top of the range
  return keys::levelOpen(sb::prefs::getInt(keys::kUnlockedLevels), level + 1);
}

void NextLevel::advance() {
  if (!open()) return;
  sb::prefs::setInt(levelKey, sb::prefs::getInt(levelKey) + 1);
}

void NextLevel::onFrame() {
  if (button) button.setActive(open());
}

}  // namespace seabed
