// The contents of the clear and failed panels: the time the run took, the coins
// the clear paid (counted up), and why a level failed. It reads what the level
// already did and changes no rule:
//   * the time is the game time driven since the scene began (a paused or frozen
//     game does not count), taken when the clear panel comes up;
//   * the coins are what "coins" grew by since the scene began or the clear panel
//     last came up: "+400" or "+4000" the first time the frontier level is cleared,
//     nothing on a clear that paid nothing ("rewardNote" says so instead);
//   * with a ghost recorder in the scene (GhostRecorder.h) the time is the clear's
//     own on the level's clock, the one the best times are kept in; `bestText`
//     shows the level's best after the clear, `newBestBadge` whether this clear
//     set it, and `raceGhost` (RACE GHOST) shows once there is a run to race;
//   * the failed panel's line is the hazard the car set off (HazardReport.h), or
//     `timeUpReason` when none did.
// It sits on an object that stays active (the panels come and go).
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class LevelSummary : public sb::Component {
  SB_COMPONENT(LevelSummary)

 public:
  sb::Object clearPanel;
  sb::Ref<sb::ui::Label> timeText;    // "TIME 0:22.35"
  sb::Object rewardRow;               // the coin and the amount; hidden when nothing was paid
  sb::Ref<sb::ui::Label> rewardText;  // "+400", counting up from "+0"
  sb::Ref<sb::ui::Label> rewardNote;  // shown instead when the clear paid nothing
  sb::Ref<sb::ui::Label> bestText;    // "BEST 0:21.80"
  sb::Object newBestBadge;            // "NEW BEST"
  sb::Object raceGhost;               // the RACE GHOST button
  sb::Object failPanel;
  sb::Ref<sb::ui::Label> failReason;
  std::string timeUpReason = "The clock ran out.";
  float countSeconds = 1.0f;  // unscaled seconds the count-up takes

  float driven() const { return driven_; }
  int reward() const { return reward_; }

  void onStart() override;
  void onFrame() override;

  // "0:22.35": minutes, seconds and hundredths of t (t >= 0).
  static std::string clock(float t);

 private:
  void showClear(bool firstFrame);
  void showBest();
  void showFail();

  float driven_ = 0;
  int baseline_ = 0;  // "coins" before this clear
  int reward_ = 0;
  float shownAt_ = 0;
  bool clearShown_ = false, failShown_ = false;
};

}  // namespace seabed
