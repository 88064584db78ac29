// The first set's level controller, in the gameplay scene "city".
//
// At start-up it brings the stored choice to life: the car "selectedCar" names is
// activated, the level "levelnum" names is activated, the car is moved onto that
// level's "startingpoint<L>" and the level's time limit is taken. Every frame it
// counts the time down on the timer label and, once the time is up, shows the
// failed panel and freezes the game 0.7 s of game time later. It owns the pause,
// clear and failed panels and the buttons that pause, resume, restart and leave.
//
// It never changes the stored progress (the finish triggers do) and reads neither
// the controls nor the sound setting.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class gameplay : public sb::Component {
  SB_COMPONENT(gameplay)

 public:
  // The running controller; nothing reads it. Set at start-up, never cleared.
  static sb::Instance<gameplay> instance;

  sb::Array<sb::Object> cars;           // element i is showroom car i ("selectedCar")
  sb::Array<sb::Object> level_objects;  // one root per level ("levelnum")
  sb::Object pause_panel;
  sb::Object levelclear_panel;
  sb::Object levelfail_panel;
  sb::Object pyx_canvas;                 // the vehicle package's driving controls
  sb::Ref<sb::ui::Label> RemainingTime;  // shows the timer label
  sb::Array<float> time;                 // time limit per level, seconds

 private:
  float remainingtime = 0;  // seconds left

 public:
  int32_t displayMinutes = 0;  // the fields of the last timer label
  int32_t displaySeconds = 0;
  int32_t displayFractionSeconds = 0;
  std::string Timer_text;
  // Freeze guard: 0 until the first delayed freeze has run, then 1 for the scene.
  int32_t add_watched = 0;

  // Buttons.
  void pause_panel_fun();       // pause panel up, time scale 0
  void levelclear_panel_fun();  // clear panel up, freeze 0.7 s later
  void Resume();                // panels down, time scale 1
  void Restart();               // "city" again, time scale 1
  void HOME();                  // "MainMenu"
  void LevelSelection();        // "Level_Selection"
  void garage();                // "carselection"
  void newgame();               // opens an empty link
  // Called when the time is up (every frame from then on).
  void levelfail_panel_fun();  // failed panel up, freeze 0.7 s later
  // The delayed freezes: the first of them to run freezes the game, once.
  void levfail();
  void ClearAdd();

  // The label for timerCounter seconds ("02:05:50" for 125.5); stores it and its
  // three numbers in the display fields.
  std::string timer_label(float timerCounter);

  float remainingTime() const { return remainingtime; }

  void onStart() override;
  void onFrame() override;

 private:
  void showPanels(bool canvas, bool pause, bool clear, bool fail);
  void freezeOnce();
  // Requests the delayed freeze unless one is already waiting (see the .cpp).
  void requestFreeze(const char* op);
};

}  // namespace seabed
