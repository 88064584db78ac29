// The sea run's heads-up display of the level number and the time left, as the
// city's shows them. The second level controller keeps a level time but counts
// nothing and never fails a level on time, so this counts down on its own, in game
// time (it waits while the game is frozen), from the level's time limit in
// play_scene_code's `time`; at 0 it stays at "00:00:00" and turns red. A level
// number outside the controller's times shows no time.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class SeaRunHud : public sb::Component {
  SB_COMPONENT(SeaRunHud)

 public:
  sb::Ref<sb::ui::Label> level_text;  // "LEVEL n  -  TIME LEFT", n from 1
  sb::Ref<sb::ui::Label> time_text;   // the time left as a timer label
  float remaining = 0;                // seconds left

  void onStart() override;
  void onFrame() override;

 private:
  bool timed_ = false;  // the level has a time limit to count
};

}  // namespace seabed
