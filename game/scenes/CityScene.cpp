#include "game/scenes/CityScene.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/scenes/ChaseCameras.h"
#include "game/scenes/Courses.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/SeaScenery.h"
#include "game/scenes/SecondController.h"
#include "game/session/Autopilot.h"
#include "game/session/CourseTriggers.h"
#include "game/session/gameplay.h"
#include "game/state/Keys.h"
#include "game/vehicle/CarModels.h"
#include "game/vehicle/CarRig.h"

namespace seabed {

namespace {

using sb::Color;
using sb::Object;
using sb::ui::Anchor;
namespace render = sb::render;

constexpr int kHudOrder = 0;
constexpr int kPanelOrder = 20;  // above the driving controls

const Color kPanelShade{0.02f, 0.08f, 0.15f, 0.8f};
const Color kCardFace{0.07f, 0.2f, 0.32f, 0.96f};
const Color kAccent{0.98f, 0.62f, 0.12f, 1};

// Labels of the buttons that lead into the sea run's screens.
constexpr const char* kSeaRunLevels = "SEA RUN LEVELS";
constexpr const char* kSeaRunMenu = "SEA RUN MENU";

// A clear day over the sea: the sky, the sun, a light haze.
void skyAndLight() {
  static render::Material sky;
  if (!sky.valid()) {
    sky = render::Material::create("Skybox", "City sky");
    sky.setColor("_SkyColor", Color(0.24f, 0.5f, 0.86f));
    sky.setColor("_HorizonColor", Color(0.8f, 0.88f, 0.95f));
    sky.setColor("_GroundColor", Color(0.08f, 0.3f, 0.42f));
  }
  auto& rs = render::settings();
  rs.skybox = sky;
  rs.ambientLight = Color(0.4f, 0.44f, 0.5f);
  rs.fog = true;
  rs.fogColor = Color(0.78f, 0.86f, 0.93f);
  rs.fogDensity = 0.0035f;

  Object sun = Object::create("Sun");
  auto& light = sun.add<render::Light>();
  light.color = Color(1.0f, 0.96f, 0.88f);
  light.intensity = 1.15f;
  sun.transform().setEulerAngles({48, -35, 0});
}

sb::ui::Label& label(const std::string& name, const std::string& text, Object parent, Anchor a,
                     sb::Vec2 offset, sb::Vec2 size, float textSize, Color color = Color::white()) {
  auto& l = fe::node(parent, name, {a, offset, size}).add<sb::ui::Label>(text, textSize);
  l.color = color;
  return l;
}

sb::ui::Button& button(const std::string& name, const std::string& text, Object parent,
                       sb::Vec2 offset, gameplay& g, const char* op, sb::Vec2 size = {150, 50}) {
  auto& b = fe::node(parent, name, {Anchor::Center, offset, size}).add<sb::ui::Button>(text);
  b.textSize = 22;
  b.addCall(g, op);
  return b;
}

// A hidden full-screen panel: a shade that takes the pointer, a card in the
// middle with a title and a line under it. Returns the card for the buttons.
Object panel(const std::string& name, Object canvas, const std::string& title,
             const std::string& line, Object& cardOut) {
  Object p = fe::node(canvas, name, fe::fill());
  p.add<sb::ui::Image>(kPanelShade);
  Object card = fe::node(p, "Card", {Anchor::Center, {0, -10}, {560, 320}});
  card.add<sb::ui::Image>(kCardFace);
  fe::node(card, "Stripe", {Anchor::Top, {0, 0}, {560, 6}}).add<sb::ui::Image>(kAccent);
  label("Title", title, card, Anchor::Top, {0, -22}, {520, 56}, 40, kAccent);
  label("Line", line, card, Anchor::Top, {0, -76}, {520, 30}, 20);
  p.setActive(false);
  cardOut = card;
  return p;
}

void leavingRow(Object card, gameplay& g, float y) {
  button("Restart", "RESTART", card, {-195, y}, g, "Restart", {120, 50});
  // The level selection and the menu these lead to are the sea run's.
  button("Levels", kSeaRunLevels, card, {-65, y}, g, "LevelSelection", {130, 50}).textSize = 14;
  button("Garage", "GARAGE", card, {65, y}, g, "garage", {120, 50});
  button("Home", kSeaRunMenu, card, {195, y}, g, "HOME", {130, 50}).textSize = 14;
}

void hud(gameplay& g, int level) {
  Object canvas = fe::makeCanvas("HUD", kHudOrder);

  // Below the kept top banner (320x50 px; 66 dp on the smallest screens).
  Object time = fe::node(canvas, "Time", {Anchor::Top, {0, -70}, {220, 62}});
  time.add<sb::ui::Image>(Color(0.02f, 0.06f, 0.1f, 0.55f)).blocksPointer = false;
  label("Caption", "TIME LEFT", time, Anchor::Top, {0, -4}, {200, 18}, 14, kAccent);
  g.RemainingTime = label("RemainingTime", "", time, Anchor::Bottom, {0, 6}, {210, 38}, 32);

  Object lv = fe::node(canvas, "Level", {Anchor::TopLeft, {10, -10}, {150, 44}});
  lv.add<sb::ui::Image>(Color(0.02f, 0.06f, 0.1f, 0.55f)).blocksPointer = false;
  label("Text", "LEVEL " + std::to_string(level + 1), lv, Anchor::Stretch, {0, 0}, {0, 0}, 24);

  auto& pause =
      fe::node(canvas, "Pause", {Anchor::TopRight, {-10, -10}, {64, 54}}).add<sb::ui::Button>("II");
  pause.textSize = 28;
  pause.navigable = false;  // its keys steer while driving
  pause.addCall(g, "pause_panel_fun");
}

void panels(gameplay& g) {
  Object canvas = fe::makeCanvas("GameplayPanels", kPanelOrder);
  Object card;

  g.pause_panel = panel("Pause", canvas, "PAUSED", "The clock waits for you.", card);
  button("Resume", "RESUME", card, {0, 10}, g, "Resume", {240, 60});
  leavingRow(card, g, -70);
  button("MoreGames", "MORE GAMES", card, {0, -128}, g, "newgame", {200, 40}).textSize = 18;

  g.levelclear_panel = panel("LevelClear", canvas, "LEVEL CLEAR", "Well driven!", card);
  leavingRow(card, g, -40);

  g.levelfail_panel = panel("LevelFail", canvas, "TIME UP", "The clock beat you this time.", card);
  leavingRow(card, g, -40);
}

}  // namespace

void buildCityScene() {
  skyAndLight();

  Object session = Object::create("Gameplay");
  auto& g = session.add<gameplay>();

  for (int level = 0; level < courses::levelCount(courses::kCitySet); ++level) {
    courses::Course c = courses::buildLevel(courses::kCitySet, level);
    attachCourseTriggers(c.root, courses::kCitySet);
    c.root.setActive(false);
    g.level_objects.push_back(c.root);
    g.time.push_back(c.timeLimit);
  }

  std::vector<Object> cars;
  for (int i = 0; i < kCarCount; ++i) {
    Object car = buildGameplayCar(i, "Car" + std::to_string(i));
    car.setActive(false);
    g.cars.push_back(car);
    cars.push_back(car);
  }

  addChaseCameras(cars, startPointOf(g.level_objects.vector(), sb::prefs::getInt(keys::kLevelNum)),
                  ShowroomSet::First);
  g.pyx_canvas = sb::vehiclepkg::buildControlsCanvas("ControllerCanvas");
  hud(g, sb::prefs::getInt(keys::kLevelNum));
  panels(g);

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
  addSecondController(s);
}

}  // namespace seabed
