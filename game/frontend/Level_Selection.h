// The second level selection (scene "Level_Selection", build index 2): the same
// locks as the first one over two pages of level buttons with browse buttons, the
// 300x250 banner at the bottom left, the sound kept in line with "audio", and two
// link buttons. A level button stores the level under "level_num" and loads the
// second set's gameplay scene (build index 3).
#pragma once

#include <cstdint>

#include "engine/core/Core.h"

namespace seabed {

class Level_Selection : public sb::Component {
  SB_COMPONENT(Level_Selection)

 public:
  sb::Object loadingPanel;
  // Lock overlays: element i covers the button of level i + 1.
  sb::Array<sb::Object> levlock;
  int32_t my_car = 0;  // the page shown: 0 or 1 in use, 2 to 4 only when set so
  sb::Object panel1;   // level buttons, first page
  sb::Object panel2;   // level buttons, second page
  sb::Object nnext;
  sb::Object pprev;
  int32_t add_watched = 0;  // one-shot guard of loading

  // Loading overlay, "level_num" := level, build index 3, then the banner goes.
  void LevelSelection(int level);
  void next();
  void prev();
  void BackBtn();  // the scene "Car Selection", then the banner goes
  void MORE();
  void rate();
  // First call only: the 300x250 bottom-left banner and a frozen time scale. No
  // button of the screen calls it.
  void loading();

  void onCreate() override;
  void onFrame() override;

 private:
  void showPage();
};

}  // namespace seabed
