#include "game/session/SeaRunHud.h"

#include <algorithm>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/session/TimerLabel.h"
#include "game/session/play_scene_code.h"
#include "game/state/Keys.h"

namespace seabed {

namespace {
const sb::Color kTimeUp = sb::Color::rgb8(255, 90, 70);
}

SB_REFLECT(SeaRunHud) {
  r.field("level_text", &SeaRunHud::level_text)
      .field("time_text", &SeaRunHud::time_text)
      .field("remaining", &SeaRunHud::remaining);
}

void SeaRunHud::onStart() {
  const int level = sb::prefs::getInt(keys::kLevelNumB);
  level_text->text = "LEVEL " + std::to_string(keys::addClamped(level, 1)) + "  -  TIME LEFT";
  const auto& controller = play_scene_code::instance;
  timed_ = !controller.empty() && level >= 0 && level < controller->time.size();
  remaining = timed_ ? controller->time[level] : 0;
  time_text->text = timed_ ? timerLabel(remaining).text : "";
}

void SeaRunHud::onFrame() {
  if (!timed_) return;
  remaining = std::max(0.0f, remaining - sb::time::deltaTime());
  time_text->text = timerLabel(remaining).text;
  if (remaining <= 0) time_text->color = kTimeUp;
}

}  // namespace seabed
