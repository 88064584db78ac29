// The second level controller's part of a gameplay scene: play_scene_code with its
// canvases, panels, buttons and camera switch, GameInCanvasScript and an ADS.
// "searun" builds it with its own levels; "city" adds it beside gameplay so its
// finish and hazards have a controller to report to.
//
// Objects made (new roots, in this order):
//   "AdService"     ADS
//   "GameCanvas"    HUD canvas (order 0): "Pause" (LevelPause), "Cam1".."Cam3"
//                   (camera1..3, only when the three cameras are given), "Controls"
//                   (controlpanel), the "RemainingTime" label
//   "GameInCanvas"  the in-game canvas (order 5), hidden at start-up by the
//                   controller: "Pause", "Resume", "Home" of GameInCanvasScript
//   "PanelCanvas"   panels (order 20, above the driving controls), all hidden;
//                   each a shade with a "Card" holding its title and buttons:
//     "LevelClearPanel"   "Next" (NextLevel, when a level key is given), "Restart",
//                         "Levels", "Menu"
//     "LevelFailedPanel"  "Restart", "Levels", "Menu"
//     "PausePanel"        "Resume", "Restart", "Levels", "Menu", "Rate", "More", "Quit"
//     "ControlPanel"      controlpanel1: "Tilt" (accelerometer_btn), "Buttons"
//                         (control_btn), "Wheel" (steering_btn), "Close" (crooss)
//   "LevelSession"  play_scene_code, GameInCanvasScript
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/session/GameInCanvasScript.h"
#include "game/session/NextLevel.h"
#include "game/session/play_scene_code.h"

namespace seabed {

struct SecondControllerSetup {
  // The gameplay cars, index = "selectedCar". The chosen one is activated at
  // start-up, so it must be there (else the start-up ends with an index error).
  std::vector<sb::Object> cars;
  // Level roots, index = "level_num", each with its "startingpoint<L>", and their
  // time limits. Leave both empty in a scene whose own controller activates the
  // level and places the car ("city", where gameplay reads "levelnum"): the second
  // controller then activates and moves nothing and logs no "getvalue" lines.
  std::vector<sb::Object> levels;
  std::vector<float> times;
  // The vehicle package's driving-controls canvas the scene made (required).
  sb::Object controlsCanvas;
  // cam1..cam3 of the camera switch; none: the switch buttons are left out.
  std::array<sb::Object, 3> cameras;
  // The HUD's pause, camera and control-mode buttons; off in a scene whose own
  // HUD has them ("city").
  bool hudButtons = true;
  // What the panels' leaving buttons do. Empty: play_scene_code's Restart (build
  // index 3), level_selection (2) and MainMenu (1). Otherwise these actions run,
  // after the two banners that clear, fail and pause put up have been taken down.
  std::vector<sb::ui::ButtonAction> restart;
  std::vector<sb::ui::ButtonAction> levelSelection;
  std::vector<sb::ui::ButtonAction> mainMenu;
  // The labels of the panels' level-selection and menu buttons: a scene whose
  // buttons lead into the other set of screens says so.
  std::string levelSelectionLabel = "LEVELS";
  std::string mainMenuLabel = "MENU";
  // NEXT on the clear panel: the key the set stores its level under and the
  // number of its levels. NEXT stores the next level, then does what RESTART
  // does; it shows while that level exists and is open. No key: no NEXT.
  std::string nextLevelKey;
  int levelCount = 0;
};

struct SecondController {
  sb::Ref<play_scene_code> controller;
  sb::Ref<GameInCanvasScript> canvasScript;
  sb::Object root;         // "LevelSession"
  sb::Object panelCanvas;  // "PanelCanvas"
};

// Adds the objects above to the scene being built and wires them.
SecondController addSecondController(const SecondControllerSetup& setup);

}  // namespace seabed
