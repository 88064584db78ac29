// The first level selection (scene "levelselection"): a lock over every level that
// is not open yet, and the level buttons, which store the chosen level under
// "levelnum" and start the gameplay scene "city".
//
// The locks are set once, when the screen is created; the lock is a covering
// object, so a locked level's button cannot be pressed. LevelSelection itself does
// not test the lock.
#pragma once

#include <cstdint>

#include "engine/core/Core.h"

namespace seabed {

class levelselection : public sb::Component {
  SB_COMPONENT(levelselection)

 public:
  // Lock overlays: element i covers the button of level i + 1 (level 0 is always open).
  sb::Array<sb::Object> levlock;
  sb::Object loadingPanel;

  // Loading overlay, "levelnum" := level, then the gameplay scene "city".
  void LevelSelection(int level);
  void back();  // the showroom, "carselection"

  void onCreate() override;
};

}  // namespace seabed
