#include "game/scenes/SecondController.h"

#include <string>

#include "game/ads/ADS.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameUi.h"

namespace seabed {

namespace {

using sb::Object;
using sb::ui::Anchor;

// The orders rise from the HUD through the in-game canvas to the panels; keep that sequence when
// adding a canvas.
constexpr int kHudOrder = 0;
constexpr int kGameInOrder = 5;
constexpr int kPanelOrder = 20;  // above the driving controls

// Returns the live button, so callers can still add calls, change the text size or move it after
// it has been made.
sb::ui::Button& button(const std::string& name, const std::string& text, Object parent, Anchor a,
                       sb::Vec2 offset, sb::Vec2 size = {140, 52},
                       fe::Style style = fe::Style::Secondary) {
  return gameui::cardButton(parent, name, text, {a, offset, size}, style);
}

// A hidden panel in the game's style: a dim layer that takes the pointer and a
// card with the title. Returns the panel; the card is its child "Card".
Object panel(const std::string& name, const std::string& title, Object canvas,
             float height = gameui::kCardSize.y) {
  return gameui::panel(canvas, name, title, nullptr, fe::colors::kGold,
                       {gameui::kCardSize.x, height});
}

// The clear card's NEXT: a row of its own under the leaving buttons, the way on
// a player takes most. It stores the next level, then restarts as RESTART does.
constexpr float kNextRow = 72;  // the height NEXT adds to the clear card

// Finds the card by its name, so it suits objects made by panel() above; buttons go on the card,
// not on the dim layer.
Object cardOf(Object panel) {
  return panel.findChild("Card");
}

// Runs at the press, not while the scene is built, so it has to check then whether an ADS instance
// is still alive; without one it does nothing.
void takeBannersDown() {
  if (!ADS::_instance.alive()) return;
  ADS::_instance->HideBannerbaraleft();
  ADS::_instance->HidechotayseBADAleft();
}

// The controller's own operation, or the scene's actions after the banners came down.
void wireLeave(sb::ui::Button& b, play_scene_code& c, const char* op,
               const std::vector<sb::ui::ButtonAction>& instead) {
  // An empty list means the scene has no wish of its own. The return keeps the controller's
  // operation and the scene's actions from both ending up on one button.
  if (instead.empty()) {
    b.addCall(c, op);
    return;
  }
  // Added ahead of the scene's actions so that the banners are gone before an action leaves the
  // scene.
  b.addCode(takeBannersDown);
  // The actions are copied, as the same setup lists are wired again for each of the three panels
  // that call leavingButtons.
  for (const auto& a : instead) b.actions.push_back(a);
}

// RESTART, LEVELS and MENU in a row y dp above the card's bottom.
void leavingButtons(Object panel, play_scene_code& c, const SecondControllerSetup& s, float y) {
  Object p = cardOf(panel);
  // The buttons start with an empty offset; at() below gives them their real place once the labels
  // have decided the layout.
  auto& restart =
      button("Restart", "RESTART", p, Anchor::Bottom, {}, {140, 52}, fe::Style::Primary);
  wireLeave(restart, c, "Restart", s.restart);
  auto& levels = button("Levels", s.levelSelectionLabel, p, Anchor::Bottom, {});
  wireLeave(levels, c, "level_selection", s.levelSelection);
  auto& menu = button("Menu", s.mainMenuLabel, p, Anchor::Bottom, {});
  wireLeave(menu, c, "MainMenu", s.mainMenu);
  // Overwrites offset and width on the existing rectangle; the anchor stays Bottom and the height
  // 52.
  auto at = [](sb::ui::Button& b, float x, float by, float w) {
    auto r = b.object().get<sb::ui::UiRect>();
    r->offset = {x, by};
    r->size = {w, 52};
  };
  // The limit is 8 characters for either label: "LEVELS" (6) and "MENU" (4) fit one row, while a
  // single label of 9 characters moves both to the two-row layout.
  if (s.levelSelectionLabel.size() <= 8 && s.mainMenuLabel.size() <= 8) {
    const float w = 140;  // one row
    at(restart, gameui::rowX(0, 3, w), y, w);
    at(levels, gameui::rowX(1, 3, w), y, w);
    at(menu, gameui::rowX(2, 3, w), y, w);
    return;
  }
  // Longer names (the other set's screens) take two wide buttons over RESTART.
  const float w = 230;
  // 62 is the 52 button height plus a gap of 10. With y = 24, RESTART covers 24 to 76 and the wide
  // buttons start at 86.
  at(levels, gameui::rowX(0, 2, w), y + 62, w);
  at(menu, gameui::rowX(1, 2, w), y + 62, w);
  at(restart, 0, y, 160);
}

void nextButton(Object panel, Object session, play_scene_code& c, const SecondControllerSetup& s) {
  auto& next = session.add<NextLevel>();
  next.levelKey = s.nextLevelKey;
  next.levelCount = s.levelCount;
  auto& b =
      button("Next", "NEXT  >", cardOf(panel), Anchor::Bottom, {0, 20}, {260, 60}, fe::Style::Play);
  b.textSize = 28;
  b.addCall(next, "advance");
  wireLeave(b, c, "Restart", s.restart);
  next.button = b.object();
  b.object().setActive(false);
}

}  // namespace

SecondController addSecondController(const SecondControllerSetup& s) {
  Object ads = Object::create("AdService");
  ads.add<ADS>();

  Object session = Object::create("LevelSession");
  auto& c = session.add<play_scene_code>();
  auto& gic = session.add<GameInCanvasScript>();

  // HUD.
  Object hud = fe::makeCanvas("GameCanvas", kHudOrder);
  {
    Object timeLabel = fe::node(hud, "RemainingTime", {Anchor::Top, {0, -12}, {200, 36}});
    c.RemainingTime = timeLabel.add<sb::ui::Label>("", 28);
  }
  if (s.hudButtons) {
    auto& pause = gameui::hudButton(hud, "Pause", "II", {Anchor::TopRight, {-12, -12}, {60, 52}});
    keepClearOfTopBanner(pause.object());
    pause.addCall(c, "LevelPause");
    pause.textSize = 26;
    gameui::hudButton(hud, "Controls", "CONTROLS", {Anchor::TopRight, {-82, -12}, {140, 52}})
        .addCall(c, "controlpanel");
    const bool camerasGiven = s.cameras[0] && s.cameras[1] && s.cameras[2];
    if (camerasGiven) {
      const char* ops[] = {"camera1", "camera2", "camera3"};
      // Under the top-left banner slot, which pause puts up.
      for (int i = 0; i < 3; ++i) {
        const float x = 12 + 90.0f * static_cast<float>(i);
        auto& cam =
            gameui::hudButton(hud, "Cam" + std::to_string(i + 1), "CAM " + std::to_string(i + 1),
                              {Anchor::TopLeft, {x, -12}, {84, 48}});
        cam.addCall(c, ops[i]);
        gameui::keepBelowTopLeftSlot(cam.object(), x);
      }
    }
  }
  gamehud::speedReadout(hud, s.cars);

  // The in-game canvas: GameInCanvasScript's own buttons. The controller hides it.
  Object gameIn = fe::makeCanvas("GameInCanvas", kGameInOrder);
  button("Pause", "PAUSE", gameIn, Anchor::Left, {12, 60}, {130, 48}).addCall(gic, "Pause");
  button("Resume", "RESUME", gameIn, Anchor::Left, {12, 0}, {130, 48}).addCall(gic, "Resume");
  button("Home", "HOME", gameIn, Anchor::Left, {12, -60}, {130, 48}).addCall(gic, "MainMenu");

  // Panels.
  Object panels = fe::makeCanvas("PanelCanvas", kPanelOrder);
  const bool withNext = !s.nextLevelKey.empty();
  Object clear = panel("LevelClearPanel", "LEVEL CLEAR", panels,
                       gameui::kCardSize.y + (withNext ? kNextRow : 0));
  leavingButtons(clear, c, s, withNext ? 24 + kNextRow : 24);
  if (withNext) nextButton(clear, session, c, s);
  Object failed = panel("LevelFailedPanel", "LEVEL FAILED", panels);
  leavingButtons(failed, c, s, 24);
  gamehud::summary(clear, cardOf(clear), failed, cardOf(failed));
  gamehud::cardLine(cardOf(failed), "Hint", "Have another go: the road waits for you.", -150, 20)
      .color = sb::Color::rgb8(170, 220, 240);
  Object paused = panel("PausePanel", "PAUSED", panels);
  Object pauseCard = cardOf(paused);
  auto& resume =
      button("Resume", "RESUME", pauseCard, Anchor::Top, {0, -78}, {240, 60}, fe::Style::Play);
  resume.addCall(c, "Resume");
  resume.textSize = 28;
  gamehud::cardLine(pauseCard, "Line", "Take a breath: the sea will wait.", -150, 20).color =
      sb::Color::rgb8(170, 220, 240);
  leavingButtons(paused, c, s, 84);
  const float w = 140;
  button("Rate", "RATE", pauseCard, Anchor::Bottom, {gameui::rowX(0, 3, w), 20}, {w, 48})
      .addCall(c, "rateus");
  button("More", "MORE", pauseCard, Anchor::Bottom, {gameui::rowX(1, 3, w), 20}, {w, 48})
      .addCall(c, "More");
  button("Quit", "QUIT", pauseCard, Anchor::Bottom, {gameui::rowX(2, 3, w), 20}, {w, 48},
         fe::Style::Danger)
      .addCall(c, "QuitYes");
  Object controls = panel("ControlPanel", "CONTROLS", panels);
  Object controlsCard = cardOf(controls);
  gamehud::cardLine(controlsCard, "Hint", "How do you want to steer?", -80, 22);
  auto choice = [&](const char* name, const char* text, int i, const char* op) -> sb::ui::Button& {
    return gameui::kit().choiceButton(controlsCard, name, text,
                                      {Anchor::Center, {gameui::rowX(i, 3, w), 0}, {w, 56}}, &c, op,
                                      20);
  };
  auto& tilt = choice("Tilt", "TILT", 0, "Accelerometer");
  auto& buttons = choice("Buttons", "BUTTONS", 1, "ControlButtons");
  auto& wheel = choice("Wheel", "WHEEL", 2, "Steering");
  button("Close", "CLOSE", controlsCard, Anchor::Bottom, {0, 24}, {160, 52}, fe::Style::Primary)
      .addCall(c, "crooss");
  if (s.hudButtons)
    if (auto pause = hud.findChild("Pause").get<sb::ui::Button>())
      gamehud::pauseKey(*pause, paused, resume, {clear, failed, controls});

  // The controller's references.
  for (Object car : s.cars) c.cars.push_back(car);
  for (Object level : s.levels) c.levels_objects.push_back(level);
  for (float t : s.times) c.time.push_back(t);
  c.ControllerCanvas = s.controlsCanvas;
  c.gameIn_canvas = gameIn;
  c.LevelClearPanel = clear;
  c.LevelFailedPanel = failed;
  c.PausePanel = paused;
  c.controlpanel1 = controls;
  c.accelerometer_btn = tilt;
  c.control_btn = buttons;
  c.steering_btn = wheel;
  c.cam1 = s.cameras[0];
  c.cam2 = s.cameras[1];
  c.cam3 = s.cameras[2];

  gic.pyx_canvas = s.controlsCanvas;
  gic.GameInCanvas = gameIn;
  gic.LevelClear = clear;
  gic.LevelFailed = failed;
  gic.LevelPaused = paused;

  return {c, gic, session, panels};
}

}  // namespace seabed
