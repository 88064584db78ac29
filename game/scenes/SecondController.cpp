#include "game/scenes/SecondController.h"

#include <string>

#include "game/ads/ADS.h"
#include "game/scenes/FrontendUi.h"

namespace seabed {

namespace {

using sb::Object;
using sb::ui::Anchor;

constexpr int kHudOrder = 0;
constexpr int kGameInOrder = 5;
constexpr int kPanelOrder = 20;  // above the driving controls

sb::ui::Button& button(const std::string& name, const std::string& text, Object parent, Anchor a,
                       sb::Vec2 offset, sb::Vec2 size = {150, 48}) {
  Object o = fe::node(parent, name, {a, offset, size});
  auto& b = o.add<sb::ui::Button>(text);
  return b;
}

const sb::Color kShade{0.01f, 0.07f, 0.12f, 0.8f};
const sb::Color kCard{0.04f, 0.2f, 0.3f, 0.96f};
const sb::Color kAccent{0.2f, 0.85f, 0.8f, 1};

// A hidden full-screen panel: a shade that takes the pointer and a card in the
// middle with a title. Returns the panel; the card is its child "Card".
Object panel(const std::string& name, const std::string& title, Object canvas) {
  Object o = fe::node(canvas, name, fe::fill());
  o.add<sb::ui::Image>(kShade);
  Object card = fe::node(o, "Card", {Anchor::Center, {0, -10}, {580, 320}});
  card.add<sb::ui::Image>(kCard);
  fe::node(card, "Stripe", {Anchor::Top, {0, 0}, {580, 6}}).add<sb::ui::Image>(kAccent);
  Object t = fe::node(card, "Title", {Anchor::Top, {0, -24}, {540, 56}});
  t.add<sb::ui::Label>(title, 40).color = kAccent;
  o.setActive(false);
  return o;
}

Object cardOf(Object panel) {
  return panel.findChild("Card");
}

void takeBannersDown() {
  if (!ADS::_instance.alive()) return;
  ADS::_instance->HideBannerbaraleft();
  ADS::_instance->HidechotayseBADAleft();
}

// The controller's own operation, or the scene's actions after the banners came down.
void wireLeave(sb::ui::Button& b, play_scene_code& c, const char* op,
               const std::vector<sb::ui::ButtonAction>& instead) {
  if (instead.empty()) {
    b.addCall(c, op);
    return;
  }
  b.addCode(takeBannersDown);
  for (const auto& a : instead) b.actions.push_back(a);
}

void leavingButtons(Object panel, play_scene_code& c, const SecondControllerSetup& s, float y) {
  Object p = cardOf(panel);
  wireLeave(button("Restart", "RESTART", p, Anchor::Center, {-170, y}), c, "Restart", s.restart);
  auto& levels = button("Levels", s.levelSelectionLabel, p, Anchor::Center, {0, y});
  wireLeave(levels, c, "level_selection", s.levelSelection);
  auto& menu = button("Menu", s.mainMenuLabel, p, Anchor::Center, {170, y});
  wireLeave(menu, c, "MainMenu", s.mainMenu);
  // Longer labels get smaller type, so they fit their buttons.
  for (auto* b : {&levels, &menu})
    if (b->text.size() > 8) b->textSize = 16;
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
    button("Pause", "II", hud, Anchor::TopRight, {-10, -10}, {56, 48})
        .addCall(c, "LevelPause")
        .navigable = false;
    button("Controls", "CONTROLS", hud, Anchor::TopRight, {-76, -10}, {130, 48})
        .addCall(c, "controlpanel")
        .navigable = false;
    const bool camerasGiven = s.cameras[0] && s.cameras[1] && s.cameras[2];
    if (camerasGiven) {
      const char* ops[] = {"camera1", "camera2", "camera3"};
      for (int i = 0; i < 3; ++i)
        button("Cam" + std::to_string(i + 1), "CAM " + std::to_string(i + 1), hud, Anchor::TopLeft,
               {10.0f + 90.0f * static_cast<float>(i), -10}, {80, 48})
            .addCall(c, ops[i])
            .navigable = false;
    }
  }

  // The in-game canvas: GameInCanvasScript's own buttons. The controller hides it.
  Object gameIn = fe::makeCanvas("GameInCanvas", kGameInOrder);
  button("Pause", "PAUSE", gameIn, Anchor::BottomLeft, {10, 300}, {120, 48}).addCall(gic, "Pause");
  button("Resume", "RESUME", gameIn, Anchor::BottomLeft, {10, 240}, {120, 48})
      .addCall(gic, "Resume");
  button("Home", "HOME", gameIn, Anchor::BottomLeft, {10, 180}, {120, 48}).addCall(gic, "MainMenu");

  // Panels.
  Object panels = fe::makeCanvas("PanelCanvas", kPanelOrder);
  Object clear = panel("LevelClearPanel", "LEVEL CLEAR", panels);
  leavingButtons(clear, c, s, -60);
  Object failed = panel("LevelFailedPanel", "LEVEL FAILED", panels);
  leavingButtons(failed, c, s, -60);
  Object paused = panel("PausePanel", "PAUSED", panels);
  Object pauseCard = cardOf(paused);
  button("Resume", "RESUME", pauseCard, Anchor::Center, {0, 40}, {240, 56}).addCall(c, "Resume");
  leavingButtons(paused, c, s, -30);
  button("Rate", "RATE", pauseCard, Anchor::Center, {-170, -100}).addCall(c, "rateus");
  button("More", "MORE", pauseCard, Anchor::Center, {0, -100}).addCall(c, "More");
  button("Quit", "QUIT", pauseCard, Anchor::Center, {170, -100}).addCall(c, "QuitYes");
  Object controls = panel("ControlPanel", "CONTROLS", panels);
  Object controlsCard = cardOf(controls);
  auto& tilt = button("Tilt", "TILT", controlsCard, Anchor::Center, {-170, 20});
  tilt.addCall(c, "Accelerometer");
  auto& buttons = button("Buttons", "BUTTONS", controlsCard, Anchor::Center, {0, 20});
  buttons.addCall(c, "ControlButtons");
  auto& wheel = button("Wheel", "WHEEL", controlsCard, Anchor::Center, {170, 20});
  wheel.addCall(c, "Steering");
  button("Close", "CLOSE", controlsCard, Anchor::Center, {0, -80}).addCall(c, "crooss");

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
