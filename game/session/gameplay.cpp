#include "game/session/gameplay.h"
#include "game/session/LevelStart.h"

#include "engine/links/Links.h"
#include "engine/prefs/Prefs.h"
#include "game/session/TimerLabel.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {

sb::Instance<gameplay> gameplay::instance;

SB_REFLECT(gameplay) {
  r.field("cars", &gameplay::cars)
      .field("level_objects", &gameplay::level_objects)
      .field("pause_panel", &gameplay::pause_panel)
      .field("levelclear_panel", &gameplay::levelclear_panel)
      .field("levelfail_panel", &gameplay::levelfail_panel)
      .field("pyx_canvas", &gameplay::pyx_canvas)
      .field("RemainingTime", &gameplay::RemainingTime)
      .field("time", &gameplay::time)
      .field("remainingtime", &gameplay::remainingtime)
      .field("displayMinutes", &gameplay::displayMinutes)
      .field("displaySeconds", &gameplay::displaySeconds)
      .field("displayFractionSeconds", &gameplay::displayFractionSeconds)
      .field("Timer_text", &gameplay::Timer_text)
      .field("add_watched", &gameplay::add_watched);
  r.op("pause_panel_fun", &gameplay::pause_panel_fun)
      .op("levelclear_panel_fun", &gameplay::levelclear_panel_fun)
      .op("levelfail_panel_fun", &gameplay::levelfail_panel_fun)
      .op("Resume", &gameplay::Resume)
      .op("Restart", &gameplay::Restart)
      .op("HOME", &gameplay::HOME)
      .op("LevelSelection", &gameplay::LevelSelection)
      .op("garage", &gameplay::garage)
      .op("newgame", &gameplay::newgame)
      .op("levfail", &gameplay::levfail)
      .op("ClearAdd", &gameplay::ClearAdd);
}

namespace {
constexpr float kFreezeDelay = 0.7f;  // seconds of game time after clear or fail
}

void gameplay::onStart() {
  sb::time::setTimeScale(1);
  instance.set(*this);
  const int level = sb::prefs::getInt(keys::kLevelNum);
  const int chosen = sb::prefs::getInt(keys::kSelectedCar);
  sb::logLine("selectedcar" + std::to_string(chosen));
  sb::Object car = cars[chosen];
  car.setActive(true);
  startChosenLevel(level_objects, time, level, car, remainingtime);
}

void gameplay::onFrame() {
  // Game time: nothing runs off while the game is frozen.
  remainingtime -= sb::time::deltaTime();
  RemainingTime->text = timer_label(remainingtime);
  if (remainingtime <= 0) levelfail_panel_fun();
}

std::string gameplay::timer_label(float timerCounter) {
  TimerFields f = timerLabel(timerCounter);
  displayMinutes = f.minutes;
  displaySeconds = f.seconds;
  displayFractionSeconds = f.hundredths;
  Timer_text = f.text;
  return Timer_text;
}

void gameplay::showPanels(bool canvas, bool pause, bool clear, bool fail) {
  pyx_canvas.setActive(canvas);
  pause_panel.setActive(pause);
  levelclear_panel.setActive(clear);
  levelfail_panel.setActive(fail);
}

// Once the time is up the failed layout is set again every frame, and every frame
// asks for the delayed freeze. Only the first freeze acts (the guard), so a request
// made while an earlier one still waits would do nothing but pile up: while the
// game stands frozen on the failed panel the waits never run out, and one request
// a frame would grow the list of waiting invokes without end. One waiting request
// at a time does exactly what the pile would.
void gameplay::requestFreeze(const char* op) {
  if (!isInvoking(op)) invoke(op, kFreezeDelay);
}

void gameplay::levelfail_panel_fun() {
  showPanels(true, false, false, true);
  requestFreeze("levfail");
}

void gameplay::pause_panel_fun() {
  showPanels(true, true, false, false);
  sb::time::setTimeScale(0);
}

void gameplay::levelclear_panel_fun() {
  showPanels(true, false, true, false);
  requestFreeze("ClearAdd");
}

void gameplay::Resume() {
  showPanels(true, false, false, false);
  sb::time::setTimeScale(1);
}

void gameplay::Restart() {
  sb::scenes::load(ids::kCity);
  showPanels(true, false, false, false);
  sb::time::setTimeScale(1);
}

void gameplay::HOME() {
  sb::scenes::load(ids::kMainMenuB);
  showPanels(false, false, false, false);
}

void gameplay::LevelSelection() {
  sb::scenes::load(ids::kLevelSelectionB);
  showPanels(true, false, false, false);
}

void gameplay::garage() {
  sb::scenes::load(ids::kCarSelection);
}

void gameplay::newgame() {
  sb::links::openUrl("");
}

void gameplay::freezeOnce() {
  if (add_watched != 0) return;
  add_watched = 1;
  sb::time::setTimeScale(0);
}

void gameplay::levfail() {
  freezeOnce();
}
void gameplay::ClearAdd() {
  freezeOnce();
}

}  // namespace seabed
