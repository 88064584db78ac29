// The in-game canvas's own pause, resume and main-menu buttons. It moves between
// its paused and running layouts by itself, apart from play_scene_code, and calls
// no ad service.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class GameInCanvasScript : public sb::Component {
  SB_COMPONENT(GameInCanvasScript)

 public:
  sb::Object pyx_canvas;  // the vehicle package's driving controls
  sb::Object GameInCanvas;
  sb::Object LevelClear;
  sb::Object LevelFailed;
  sb::Object LevelPaused;

  void Pause();     // controls hidden, pause panel alone, time scale 0
  void Resume();    // controls shown, panels hidden, time scale 1
  void MainMenu();  // loads "MainMenu"; controls and the in-game canvas hidden
  void Restart();   // does nothing
};

}  // namespace seabed
