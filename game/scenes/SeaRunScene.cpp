#include "game/scenes/SeaRunScene.h"

#include <array>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/scenes/CarCompanions.h"
#include "game/scenes/ChaseCameras.h"
#include "game/scenes/Courses.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/SeaRunHudUi.h"
#include "game/scenes/SeaScenery.h"
#include "game/scenes/SecondController.h"
#include "game/scenes/ViewButtonGate.h"
#include "game/session/Autopilot.h"
#include "game/session/CourseTriggers.h"
#include "game/session/HazardReport.h"
#include "game/state/ChosenCar.h"
#include "game/state/ControlModes.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"
#include "game/vehicle/CarRig.h"
#include "game/vehicle/CarTable.h"
#include "game/vehicle/Props.h"

namespace seabed {

namespace {

using sb::Color;
using sb::Object;
namespace render = sb::render;

// A bright sky over open water with a sea haze.
void skyAndLight() {
  props::skyAndSun({.name = "Sea run sky",
                    .sky = {{0.18f, 0.42f, 0.8f}, {0.72f, 0.86f, 0.94f}, {0.05f, 0.24f, 0.36f}},
                    .haze = {{0.38f, 0.44f, 0.52f}, {0.7f, 0.84f, 0.92f}, 0.004f},
                    .sun = {{1.0f, 0.95f, 0.86f}, 1.1f, {40, 25, 0}}});
}

// cam1..cam3: the trailing view, the chosen car's interior view and the view of
// the second showroom's car; none when the choice names no car.
std::array<Object, 3> camerasOf(const std::vector<Object>& cars, const ChaseViews& views) {
  const int chosen = sb::prefs::getInt(keys::kSelectedCar);
  // A stored number outside the cars gives three empty objects, which also keeps the indexing
  // below within range.
  if (chosen < 0 || chosen >= static_cast<int>(cars.size())) return {};
  Object car = cars[static_cast<size_t>(chosen)];
  return {views.follow, car.findChild("InteriorCamera"), views.showroom};
}

// The second showroom's five cars in its order, then the first showroom's car 5
// at index 5: "selectedCar" is shared by both showrooms, and a 5 chosen in the
// first one drives the car it named.
std::vector<const CarTuning*> seaRunCars() {
  std::vector<const CarTuning*> rows;
  for (const CarTuning& row : secondSetCars()) rows.push_back(&row);
  rows.push_back(&firstSetCar(5));
  return rows;
}

}  // namespace

void buildSeaRunScene() {
  // No level starts with a locked car; the stored steering mode holds with this
  // set's meaning of its code.
  settleChosenCar();
  applyStoredControlMode(ScreenSet::Second);
  skyAndLight();

  SecondControllerSetup s;
  for (int level = 0; level < courses::levelCount(courses::kSeaRunSet); ++level) {
    courses::Course c = courses::buildLevel(courses::kSeaRunSet, level);
    attachCourseTriggers(c.root, courses::kSeaRunSet);
    attachHazardReports(c.root);
    c.root.setActive(false);
    s.levels.push_back(c.root);
    s.times.push_back(c.timeLimit);
  }

  for (const CarTuning* row : seaRunCars()) {
    Object car = buildGameplayCar(*row, "Car" + std::to_string(s.cars.size()));
    equipCarCompanions(car, *row);
    car.setActive(false);
    s.cars.push_back(car);
  }
  ChaseViews views = addChaseCameras(
      s.cars, startPointOf(s.levels, sb::prefs::getInt(keys::kLevelNumB)), ShowroomSet::Second);
  s.cameras = camerasOf(s.cars, views);
  s.controlsCanvas = sb::vehiclepkg::buildControlsCanvas("ControllerCanvas");

  Object::create("Autopilot").add<Autopilot>();
  sea::addSeaLife(s.levels, s.cars, courses::kSeaRunSet);

  s.nextLevelKey = keys::kLevelNumB;
  s.levelCount = courses::levelCount(courses::kSeaRunSet);
  addSeaRunHud(addSecondController(s));
  // CAM 3 follows the second showroom's last car: greyed while that car is not
  // the one in play.
  if (Object cam3 = Object::find("GameCanvas/Cam3")) {
    auto& gate = cam3.add<ViewButtonGate>();
    gate.button = cam3.get<sb::ui::Button>();
    gate.follows = views.showroomTarget;
  }
  gamehud::ringFeedback(fe::makeCanvas("Feedback", 0), s.levels);
  addHelpBox(Object::find("GameCanvas/Cam1"));
}

}  // namespace seabed
