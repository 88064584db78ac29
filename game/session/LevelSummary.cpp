#include "game/session/LevelSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/prefs/Prefs.h"
#include "game/session/GhostRecorder.h"
#include "game/session/GhostStore.h"
#include "game/session/HazardReport.h"
#include "game/state/Keys.h"

namespace seabed {

SB_REFLECT(LevelSummary) {
  r.field("clearPanel", &LevelSummary::clearPanel)
      .field("timeText", &LevelSummary::timeText)
      .field("rewardRow", &LevelSummary::rewardRow)
      .field("rewardText", &LevelSummary::rewardText)
      .field("rewardNote", &LevelSummary::rewardNote)
      .field("bestText", &LevelSummary::bestText)
      .field("newBestBadge", &LevelSummary::newBestBadge)
      .field("raceGhost", &LevelSummary::raceGhost)
      .field("failPanel", &LevelSummary::failPanel)
      .field("failReason", &LevelSummary::failReason)
      .field("timeUpReason", &LevelSummary::timeUpReason)
      .field("countSeconds", &LevelSummary::countSeconds);
  r.readOnly("driven", [](const LevelSummary& s) {
     return std::to_string(s.driven());
   }).readOnly("reward", [](const LevelSummary& s) { return std::to_string(s.reward()); });
}

std::string LevelSummary::clock(float t) {
  // Rounding to whole hundredths before splitting lets the carry reach the minutes: 59.999 becomes
  // 6000 and prints 1:00.00, not 0:60.00.
  int hundredths = static_cast<int>(std::lround(std::max(t, 0.0f) * 100));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100);
  return buf;
}

void LevelSummary::onStart() {
  baseline_ = sb::prefs::getInt(keys::kCoins);
  HazardReport::take();  // a reason left from an earlier scene says nothing here
}

void LevelSummary::onFrame() {
  const bool clear = clearPanel && clearPanel.activeInHierarchy();
  const bool fail = failPanel && failPanel.activeInHierarchy();
  if (!clear && !fail) driven_ += sb::time::deltaTime();
  if (clear) showClear(!clearShown_);
  // Once the panel closes, the baseline moves up to the current coins, so a later clear in the
  // same scene counts only its own pay.
  if (clearShown_ && !clear) baseline_ = sb::prefs::getInt(keys::kCoins);
  clearShown_ = clear;
  if (fail && !failShown_) showFail();
  failShown_ = fail;
}

void LevelSummary::showClear(bool firstFrame) {
  if (firstFrame) {
    shownAt_ = sb::time::unscaledTime();
    if (timeText) timeText->text = "TIME  " + clock(driven_);
    showBest();
  }
  // The finish pays just after it brings the panel up: read the coins every frame.
  reward_ = std::max(0, sb::prefs::getInt(keys::kCoins) - baseline_);
  const float f = countSeconds > 0
                      ? std::clamp((sb::time::unscaledTime() - shownAt_) / countSeconds, 0.0f, 1.0f)
                      : 1.0f;
  if (rewardText)
    rewardText->text = "+" + std::to_string(static_cast<int>(std::floor(f * reward_ + 1e-3f)));
  if (rewardRow) rewardRow.setActive(reward_ > 0);
  if (rewardNote) rewardNote.object().setActive(reward_ == 0);
}

void LevelSummary::showBest() {
  const bool recorded = GhostRecorder::instance.alive() && GhostRecorder::instance->cleared();
  if (recorded) {
    const GhostRecorder& g = *GhostRecorder::instance;
    if (timeText) timeText->text = "TIME  " + ghosts::clock(g.timeMs());
    if (bestText) {
      bestText->text = g.bestMs() ? "BEST  " + ghosts::clock(*g.bestMs()) : "";
    }
  }
  if (bestText) bestText.object().setActive(recorded);
  if (newBestBadge) newBestBadge.setActive(recorded && GhostRecorder::instance->newBest());
  if (raceGhost) raceGhost.setActive(recorded);
}

void LevelSummary::showFail() {
  std::string why = HazardReport::take();
  if (failReason) failReason->text = why.empty() ? timeUpReason : why;
}

}  // namespace seabed
