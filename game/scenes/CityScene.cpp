#include "game/scenes/CityScene.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/scenes/BannerSafe.h"
#include "game/scenes/CarCompanions.h"
#include "game/scenes/ChaseCameras.h"
#include "game/scenes/Courses.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameUi.h"
#include "game/scenes/SeaScenery.h"
#include "game/scenes/SecondController.h"
#include "game/session/Autopilot.h"
#include "game/session/CourseTriggers.h"
#include "game/session/HazardReport.h"
#include "game/session/gameplay.h"
#include "game/state/ChosenCar.h"
#include "game/state/ControlModes.h"
#include "game/state/Keys.h"
#include "game/vehicle/CarModels.h"
#include "game/vehicle/CarRig.h"
#include "game/vehicle/Props.h"

namespace seabed {

namespace {

using sb::Color;
using sb::Object;
using sb::ui::Anchor;
namespace render = sb::render;

// Shared by the HUD and the ring feedback canvas.
constexpr int kHudOrder = 0;
constexpr int kPanelOrder = 20;  // above the driving controls

const Color kAccent = fe::colors::kGold;

// Labels of the buttons that lead into the sea run's screens.
constexpr const char* kSeaRunLevels = "SEA RUN LEVELS";
constexpr const char* kSeaRunMenu = "SEA RUN MENU";

// A clear day over the sea: the sky, the sun, a light haze.
void skyAndLight() {
  props::skyAndSun({.name = "City sky",
                    .sky = {{0.24f, 0.5f, 0.86f}, {0.8f, 0.88f, 0.95f}, {0.08f, 0.3f, 0.42f}},
                    .haze = {{0.4f, 0.44f, 0.5f}, {0.78f, 0.86f, 0.93f}, 0.0035f},
                    .sun = {{1.0f, 0.96f, 0.88f}, 1.15f, {48, -35, 0}}});
}

// Adds a card button that calls the method of g named by op. The name is plain text, so the
// compiler does not notice when a method is renamed; change both together.
sb::ui::Button& button(const std::string& name, const std::string& text, Object parent,
                       const fe::Place& p, gameplay& g, const char* op,
                       fe::Style style = fe::Style::Secondary) {
  auto& b = gameui::cardButton(parent, name, text, p, style);
  b.addCall(g, op);
  return b;
}

// A hidden panel in the game's style with a line under its title. Returns the
// panel; the card comes back through cardOut.
Object panel(const std::string& name, Object canvas, const std::string& title,
             const std::string& line, Object& cardOut, float height = gameui::kCardSize.y) {
  // Fills cardOut first, because the line below is laid on that card. Only the height can differ
  // between panels; the width stays the standard one.
  Object p = gameui::panel(canvas, name, title, &cardOut, fe::colors::kGold,
                           {gameui::kCardSize.x, height});
  gamehud::cardLine(cardOut, "Line", line, -90, 22);
  return p;
}

// RESTART and GARAGE over LEVELS and HOME, the lower row y dp above the card's bottom.
void leavingRow(Object card, gameplay& g, float y) {
  // Two rows: the level selection and the menu these lead to are the sea run's,
  // and their longer names need the wider buttons.
  const float w = 230;
  // The rows stand 62 dp apart and the buttons are 52 dp high, which leaves a 10 dp gap. With y =
  // 24 the lower row covers 24 to 76 and the upper one starts at 86.
  const struct {
    const char *name, *text, *op;
    float x, y;
  } row[] = {{"Restart", "RESTART", "Restart", gameui::rowX(0, 2, w), y + 62},
             {"Garage", "GARAGE", "garage", gameui::rowX(1, 2, w), y + 62},
             {"Levels", kSeaRunLevels, "LevelSelection", gameui::rowX(0, 2, w), y},
             {"Home", kSeaRunMenu, "HOME", gameui::rowX(1, 2, w), y}};
  // The count must match the table above. The first entry, RESTART, is the one drawn as the
  // primary button.
  for (int i = 0; i < 4; ++i)
    button(row[i].name, row[i].text, card, {Anchor::Bottom, {row[i].x, row[i].y}, {w, 52}}, g,
           row[i].op, i == 0 ? fe::Style::Primary : fe::Style::Secondary);
}

sb::ui::Button& hud(gameplay& g, int level) {
  Object canvas = fe::makeCanvas("HUD", kHudOrder);
  auto& kit = gameui::kit();

  // Below the kept top banner (320x50 px; 66 dp on the smallest screens).
  Object time = gameui::hudPlate(canvas, "Time", {Anchor::Top, {0, -70}, {230, 78}});
  kit.label(time, "Caption", "TIME LEFT", {Anchor::Top, {0, -4}, {200, 24}}, 18, kAccent);
  g.RemainingTime = kit.label(time, "RemainingTime", "", {Anchor::Bottom, {0, 4}, {220, 46}}, 34);

  Object lv = gameui::hudPlate(canvas, "Level", {Anchor::TopLeft, {12, -12}, {170, 52}});
  gameui::keepBelowTopLeftSlot(lv, 12);
  kit.label(lv, "Text", "LEVEL " + std::to_string(keys::addClamped(level, 1)), fe::fill(), 24);

  auto& pause = gameui::hudButton(canvas, "Pause", "II", {Anchor::TopRight, {-12, -12}, {60, 52}});
  keepClearOfTopBanner(pause.object());
  pause.textSize = 26;
  pause.addCall(g, "pause_panel_fun");
  return pause;
}

// Builds the three panels, stores them in g and returns RESUME for the pause key's wiring.
sb::ui::Button& panels(gameplay& g) {
  Object canvas = fe::makeCanvas("GameplayPanels", kPanelOrder);
  // Reused for all three panels: each panel() call overwrites it, so a card's buttons must be
  // added before the next panel is made.
  Object card;

  g.pause_panel = panel("Pause", canvas, "PAUSED", "The clock waits for you.", card, 420);
  auto& resume = button("Resume", "RESUME", card, {Anchor::Top, {0, -130}, {240, 60}}, g, "Resume",
                        fe::Style::Play);
  resume.textSize = 28;
  // Higher than on the other cards, to make room for MORE GAMES: that button covers 20 to 68 dp
  // from the bottom, and this row starts at 78.
  leavingRow(card, g, 78);
  button("MoreGames", "MORE GAMES", card, {Anchor::Bottom, {0, 20}, {200, 48}}, g, "newgame");

  g.levelclear_panel = panel("LevelClear", canvas, "LEVEL CLEAR", "Well driven!", card);
  leavingRow(card, g, 24);

  g.levelfail_panel = panel("LevelFail", canvas, "TIME UP", "The clock ran out.", card);
  gamehud::cardLine(card, "Hint", "Have another go: the road waits for you.", -150, 20).color =
      Color::rgb8(170, 220, 240);
  leavingRow(card, g, 24);
  return resume;
}

}  // namespace

void buildCityScene() {
  // No level starts with a locked car; the stored steering mode holds with this
  // set's meaning of its code.
  settleChosenCar();
  applyStoredControlMode(ScreenSet::First);
  skyAndLight();

  Object session = Object::create("Gameplay");
  auto& g = session.add<gameplay>();

  for (int level = 0; level < courses::levelCount(courses::kCitySet); ++level) {
    courses::Course c = courses::buildLevel(courses::kCitySet, level);
    attachCourseTriggers(c.root, courses::kCitySet);
    attachHazardReports(c.root);
    c.root.setActive(false);
    g.level_objects.push_back(c.root);
    g.time.push_back(c.timeLimit);
  }

  std::vector<Object> cars;
  for (const CarTuning& row : firstSetCars()) {
    Object car = buildGameplayCar(row, "Car" + std::to_string(cars.size()));
    equipCarCompanions(car, row);
    car.setActive(false);
    g.cars.push_back(car);
    cars.push_back(car);
  }

  addChaseCameras(cars, startPointOf(g.level_objects.vector(), sb::prefs::getInt(keys::kLevelNum)),
                  ShowroomSet::First);
  g.pyx_canvas = sb::vehiclepkg::buildControlsCanvas("ControllerCanvas");
  auto& pause = hud(g, sb::prefs::getInt(keys::kLevelNum));
  auto& resume = panels(g);
  addHelpBox(Object::find("HUD/Level"));

  Object::create("Autopilot").add<Autopilot>();
  sea::addSeaLife(g.level_objects.vector(), cars, courses::kCitySet);

  // The finish, the death zones and the water report to the second controller;
  // its panels' leaving buttons go where this scene's own do.
  SecondControllerSetup s;
  s.cars = cars;
  s.controlsCanvas = g.pyx_canvas;
  s.hudButtons = false;
  s.restart = {sb::ui::ButtonAction::call(g, "Restart")};
  s.levelSelection = {sb::ui::ButtonAction::call(g, "LevelSelection")};
  s.mainMenu = {sb::ui::ButtonAction::call(g, "HOME")};
  s.levelSelectionLabel = kSeaRunLevels;
  s.mainMenuLabel = kSeaRunMenu;
  s.nextLevelKey = keys::kLevelNum;
  s.levelCount = courses::levelCount(courses::kCitySet);
  SecondController second = addSecondController(s);
  gamehud::ringFeedback(fe::makeCanvas("Feedback", kHudOrder),
                        std::vector<Object>(g.level_objects.begin(), g.level_objects.end()));
  gamehud::pauseKey(pause, g.pause_panel, resume,
                    {g.levelclear_panel, g.levelfail_panel, second.controller->LevelClearPanel,
                     second.controller->LevelFailedPanel});
}

}  // namespace seabed
