/*
 * Runs one level of the second set from start-up until the player leaves it. Start-up publishes
 * the controller as `instance`, then reads the chosen level, car and control mode from the
 * preference store. After that the work is done by short operations that buttons and course
 * triggers call. LevelClear, LevelFailed and LevelPause share one path, setPanels followed by
 * frozenWithAdverts, and Resume reverses it. The time scale is the state they have in common: 0
 * while a panel holds the game, 1 while it runs. The mode buttons go through setMode, which stores
 * the choice as well as applying it.
 */
#include "game/session/play_scene_code.h"
#include "game/session/LevelStart.h"

#include "engine/links/BuildLinks.h"
#include "engine/links/Links.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/ADS.h"
#include "game/frontend/SoundSetting.h"
#include "game/session/TimerLabel.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {

sb::Instance<play_scene_code> play_scene_code::instance;

namespace {

// The scene's ad service, or none while no service is live (a scene without one).
ADS* liveAds() {
  // The liveness test comes before get(), so callers receive a pointer they can test and need no
  // check of their own on the service.
  return ADS::_instance.alive() ? &ADS::_instance.get() : nullptr;
}

void putAdvertsUp() {
  if (ADS* ads = liveAds()) {
    ads->zeltoinit();
    ads->RequestBannerBARABottomLeft();
    ads->RequestBannerchotaySEbara();
  }
}

void takeBannersDown() {
  if (ADS* ads = liveAds()) {
    ads->HideBannerbaraleft();
    ads->HidechotayseBADAleft();
  }
}

// Emptiness is tested before the instance is dereferenced. "destroyed" is an answer of its own
// because the instance is never cleared and can outlast its scene.
std::string instanceText() {
  auto& i = play_scene_code::instance;
  if (i.empty()) return "null";
  return i->destroyed() ? "destroyed" : "live";
}

}  // namespace

SB_REFLECT(play_scene_code) {
  // The instance is class-wide, so the getter ignores the object it is handed and gives the same
  // text for each controller.
  r.readOnly("instance", [](const play_scene_code&) { return instanceText(); })
      .field("levels_objects", &play_scene_code::levels_objects)
      .field("cars", &play_scene_code::cars)
      .field("ControllerCanvas", &play_scene_code::ControllerCanvas)
      .field("gameIn_canvas", &play_scene_code::gameIn_canvas)
      .field("LevelClearPanel", &play_scene_code::LevelClearPanel)
      .field("LevelFailedPanel", &play_scene_code::LevelFailedPanel)
      .field("PausePanel", &play_scene_code::PausePanel)
      .field("controlpanel1", &play_scene_code::controlpanel1)
      .field("RemainingTime", &play_scene_code::RemainingTime)
      .field("time", &play_scene_code::time)
      .field("remainingtime", &play_scene_code::remainingtime)
      .field("steering_btn", &play_scene_code::steering_btn)
      .field("accelerometer_btn", &play_scene_code::accelerometer_btn)
      .field("control_btn", &play_scene_code::control_btn)
      .field("cam1", &play_scene_code::cam1)
      .field("cam2", &play_scene_code::cam2)
      .field("cam3", &play_scene_code::cam3)
      .field("displayMinutes", &play_scene_code::displayMinutes)
      .field("displaySeconds", &play_scene_code::displaySeconds)
      .field("displayFractionSeconds", &play_scene_code::displayFractionSeconds)
      .field("Timer_text", &play_scene_code::Timer_text)
      .field("showads", &play_scene_code::showads);
  r.op("LevelClear", &play_scene_code::LevelClear)
      .op("LevelFailed", &play_scene_code::LevelFailed)
      .op("LevelPause", &play_scene_code::LevelPause)
      .op("Resume", &play_scene_code::Resume)
      .op("Restart", &play_scene_code::Restart)
      .op("MainMenu", &play_scene_code::MainMenu)
      .op("level_selection", &play_scene_code::level_selection)
      .op("camera1", &play_scene_code::camera1)
      .op("camera2", &play_scene_code::camera2)
      .op("camera3", &play_scene_code::camera3)
      .op("Accelerometer", &play_scene_code::Accelerometer)
      .op("ControlButtons", &play_scene_code::ControlButtons)
      .op("Steering", &play_scene_code::Steering)
      .op("controlpanel", &play_scene_code::controlpanel)
      .op("crooss", &play_scene_code::crooss)
      .op("QuitYes", &play_scene_code::QuitYes)
      .op("rateus", &play_scene_code::rateus)
      .op("More", &play_scene_code::More);
}

// ---- Start-up and frame ----

void play_scene_code::onStart() {
  // Set before the other steps so that code running during the rest of start-up already finds this
  // controller.
  instance.set(*this);
  gameIn_canvas.setActive(false);
  // A frozen panel leaves the time scale at 0, and level_selection and MainMenu do not change it.
  // Setting 1 here lets the level run whatever the previous screen left behind.
  sb::time::setTimeScale(1);
  const int level = sb::prefs::getInt(keys::kLevelNumB);
  // The stored number is used directly as the index, so it must be a valid position in `cars`. An
  // absent key reads 0, which picks the first car. The other cars are not touched and stay as the
  // scene has them.
  sb::Object car = cars[sb::prefs::getInt(keys::kSelectedCar)];
  // The car is active before startChosenLevel receives it. The callback ignores its argument and
  // logs the captured level, so level 3 gives "3getvalue" each time.
  car.setActive(true);
  // The chosen level is logged once per level root, as the game always has.
  startChosenLevel(levels_objects, time, level, car, remainingtime,
                   [level](int) { sb::logLine(std::to_string(level) + "getvalue"); });
  // This only matches the buttons to the stored code; the steering flags are not set here. A
  // stored 1 greys control_btn, while a code outside 0 to 2 gives no mode and leaves the buttons
  // as configured.
  if (auto mode = controlMode(ScreenSet::Second, sb::prefs::getInt(keys::kControls)))
    greyModeButton(*mode);
  if (ADS* ads = liveAds()) ads->HidechotayseBADAleftbottom();
}

void play_scene_code::onFrame() {
  refreshListenerVolume();
}

// ---- Panels ----

void play_scene_code::setPanels(bool clear, bool failed, bool paused) {
  // The driving controls are shown in every panel state, including the frozen ones.
  ControllerCanvas.setActive(true);
  // Callers pass at most one true, so the three panels exclude one another; Resume passes three
  // times false to hide them all.
  LevelClearPanel.setActive(clear);
  LevelFailedPanel.setActive(failed);
  PausePanel.setActive(paused);
}

// The common ending of LevelClear, LevelFailed and LevelPause. Resume and Restart undo it with
// time scale 1 and takeBannersDown.
void play_scene_code::frozenWithAdverts() {
  sb::time::setTimeScale(0);
  putAdvertsUp();
}

// Shows the outcome only: no coins are paid and no level is unlocked here.
void play_scene_code::LevelClear() {
  setPanels(true, false, false);
  frozenWithAdverts();
}

void play_scene_code::LevelFailed() {
  setPanels(false, true, false);
  frozenWithAdverts();
}

void play_scene_code::LevelPause() {
  setPanels(false, false, true);
  frozenWithAdverts();
}

void play_scene_code::Resume() {
  setPanels(false, false, false);
  sb::time::setTimeScale(1);
  takeBannersDown();
}

void play_scene_code::Restart() {
  sb::scenes::load(ids::kIndexGameplayB);
  sb::time::setTimeScale(1);
  takeBannersDown();
}

void play_scene_code::MainMenu() {
  sb::scenes::load(ids::kIndexMainMenuB);
  // The one operation here that hides the driving controls, which setPanels would show again.
  ControllerCanvas.setActive(false);
  if (ADS* ads = liveAds()) {
    ads->zeltoinit();
    ads->HideBannerbaraleft();
    ads->HidechotayseBADAleft();
  }
}

void play_scene_code::level_selection() {
  sb::scenes::load(ids::kIndexLevelSelectionB);
  takeBannersDown();
}

// ---- Cameras ----

void play_scene_code::onlyCamera(sb::Object on, sb::Object off1, sb::Object off2) {
  // The wanted camera goes on before the others go off, so at no point in the switch are all three
  // inactive.
  on.setActive(true);
  off1.setActive(false);
  off2.setActive(false);
}

void play_scene_code::camera1() {
  onlyCamera(cam1, cam2, cam3);
}
void play_scene_code::camera2() {
  onlyCamera(cam2, cam1, cam3);
}
void play_scene_code::camera3() {
  onlyCamera(cam3, cam1, cam2);
}

// ---- Control modes ----

void play_scene_code::greyModeButton(const ControlMode& mode) {
  // A button is interactable exactly when it is not the one the mode greys. For code 2 that turns
  // steering_btn off and the other two on.
  steering_btn->interactable = mode.greyed != ModeButton::Steering;
  accelerometer_btn->interactable = mode.greyed != ModeButton::Accelerometer;
  control_btn->interactable = mode.greyed != ModeButton::Control;
}

void play_scene_code::setMode(int code) {
  // The result is dereferenced without a test because the three callers pass only 0, 1 and 2; a
  // new caller must keep to that range. The set matters too: with ScreenSet::First, codes 1 and 2
  // would swap wheel and buttons.
  const ControlMode mode = *controlMode(ScreenSet::Second, code);
  applyControlMode(mode);
  greyModeButton(mode);
}

void play_scene_code::Accelerometer() {
  setMode(0);
}
void play_scene_code::ControlButtons() {
  setMode(1);
}
void play_scene_code::Steering() {
  setMode(2);
}

void play_scene_code::controlpanel() {
  controlpanel1.setActive(true);
}
void play_scene_code::crooss() {
  controlpanel1.setActive(false);
}

// ---- Leaving the game, links ----

void play_scene_code::QuitYes() {
  sb::engine::quit();
}
void play_scene_code::rateus() {
  sb::links::openUrl(sb::links::build::rateLinkB);
}
void play_scene_code::More() {
  sb::links::openUrl(sb::links::build::developerPageLinkB);
}

std::string play_scene_code::timer_label(float timerCounter) {
  // One call splits the time, so the text and the three numbers belong to the same moment.
  // displayFractionSeconds receives hundredths.
  TimerFields f = timerLabel(timerCounter);
  displayMinutes = f.minutes;
  displaySeconds = f.seconds;
  displayFractionSeconds = f.hundredths;
  Timer_text = f.text;
  return Timer_text;
}

}  // namespace seabed
