// The second set's level controller (scene "searun", build index 3; "city" carries
// one too, so its finish and hazards work).
//
// At start-up it activates the chosen car ("selectedCar") and level ("level_num"),
// puts the car on the level's start point and takes the level's time; there is no
// countdown. The course triggers report to it through `instance`: a finish calls
// LevelClear, a death zone or the water LevelFailed. Clear, fail and pause freeze
// the game at once and put adverts up; resume and the leaving buttons take them
// down. It also carries the three control-mode buttons, a three-camera switch,
// the sound setting (applied every frame) and two link buttons.
//
// Every operation changes the panels and the time scale (and requests any scene
// load) first; the ad service calls come last, and are skipped while no ad
// service is live in the scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/state/ControlModes.h"

namespace seabed {

class play_scene_code : public sb::Component {
  SB_COMPONENT(play_scene_code)

 public:
  // The running controller, set first thing at start-up and never cleared: after
  // its scene is gone it still names that controller until the next one starts.
  static sb::Instance<play_scene_code> instance;

  sb::Array<sb::Object> levels_objects;  // one root per level, index = "level_num"
  sb::Array<sb::Object> cars;            // the gameplay cars, index = "selectedCar"
  sb::Object ControllerCanvas;           // the vehicle package's driving controls
  sb::Object gameIn_canvas;              // an in-game canvas, hidden at start-up
  sb::Object LevelClearPanel;
  sb::Object LevelFailedPanel;
  sb::Object PausePanel;
  sb::Object controlpanel1;                   // holds the three mode buttons
  sb::Ref<sb::ui::Label> RemainingTime;       // never written: no countdown
  sb::Array<float> time;                      // level time limits in seconds
  sb::Ref<sb::ui::Button> steering_btn;       // on-screen steering wheel
  sb::Ref<sb::ui::Button> accelerometer_btn;  // tilt steering
  sb::Ref<sb::ui::Button> control_btn;        // on-screen buttons
  sb::Object cam1;
  sb::Object cam2;
  sb::Object cam3;
  int32_t displayMinutes = 0;  // fields of the last timer label
  int32_t displaySeconds = 0;
  int32_t displayFractionSeconds = 0;
  std::string Timer_text;

  void LevelClear();       // clear panel, time scale 0, adverts
  void LevelFailed();      // failed panel, time scale 0, adverts
  void LevelPause();       // pause panel, time scale 0, adverts
  void Resume();           // panels hidden, time scale 1, banners down
  void Restart();          // build index 3, time scale 1, banners down
  void MainMenu();         // build index 1, controls hidden, adverts
  void level_selection();  // build index 2, banners down
  void camera1();          // cam1 the only active camera of the three
  void camera2();
  void camera3();
  void Accelerometer();   // control mode 0: tilt
  void ControlButtons();  // control mode 1: on-screen buttons
  void Steering();        // control mode 2: on-screen wheel
  void controlpanel();    // shows controlpanel1
  void crooss();          // hides controlpanel1
  void QuitYes();
  void rateus();  // the store page to rate the game
  void More();    // the developer's page on the store
  // The timer label of timerCounter seconds; stores it and its three numbers.
  std::string timer_label(float timerCounter);

  void onStart() override;
  void onFrame() override;

 private:
  void setPanels(bool clear, bool failed, bool paused);
  void frozenWithAdverts();
  void setMode(int code);
  void greyModeButton(const ControlMode& mode);
  void onlyCamera(sb::Object on, sb::Object off1, sb::Object off2);

  float remainingtime = 0;  // the level's time, taken at start-up
  int32_t showads = 0;      // unused
};

}  // namespace seabed
