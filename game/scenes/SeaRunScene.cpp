#include "game/scenes/SeaRunScene.h"

#include <array>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/scenes/CarCompanions.h"
#include "game/scenes/Courses.h"
#include "game/scenes/SecondController.h"
#include "game/session/Autopilot.h"
#include "game/session/CourseTriggers.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"
#include "game/vehicle/CarModels.h"
#include "game/vehicle/CarRig.h"

namespace seabed {

namespace {

using sb::Color;
using sb::Object;
namespace render = sb::render;

// A bright sky over open water with a sea haze.
void skyAndLight() {
  static render::Material sky;
  if (!sky.valid()) {
    sky = render::Material::create("Skybox", "Sea run sky");
    sky.setColor("_SkyColor", Color(0.18f, 0.42f, 0.8f));
    sky.setColor("_HorizonColor", Color(0.72f, 0.86f, 0.94f));
    sky.setColor("_GroundColor", Color(0.05f, 0.24f, 0.36f));
  }
  auto& rs = render::settings();
  rs.skybox = sky;
  rs.ambientLight = Color(0.38f, 0.44f, 0.52f);
  rs.fog = true;
  rs.fogColor = Color(0.7f, 0.84f, 0.92f);
  rs.fogDensity = 0.004f;

  Object sun = Object::create("Sun");
  auto& light = sun.add<render::Light>();
  light.color = Color(1.0f, 0.95f, 0.86f);
  light.intensity = 1.1f;
  sun.transform().setEulerAngles({40, 25, 0});
}

// A third view on every car: high and far behind, looking down the road ahead.
void addFarCamera(Object car) {
  Object cam = Object::create("FarCamera", car);
  cam.setTag(ids::kTagMainCamera);
  auto& camera = cam.add<render::Camera>();
  camera.fieldOfView = 55;
  camera.farClip = 1500;
  cam.transform().setLocalPosition({0, 11, -20});
  cam.transform().setLocalEulerAngles({24, 0, 0});
  cam.setActive(false);
}

// cam1..cam3 of the car the player chose; none when the choice names no car.
std::array<Object, 3> camerasOf(const std::vector<Object>& cars) {
  const int chosen = sb::prefs::getInt(keys::kSelectedCar);
  if (chosen < 0 || chosen >= static_cast<int>(cars.size())) return {};
  Object car = cars[static_cast<size_t>(chosen)];
  return {car.findChild("ChaseCamera"), car.findChild("InteriorCamera"),
          car.findChild("FarCamera")};
}

}  // namespace

void buildSeaRunScene() {
  skyAndLight();

  SecondControllerSetup s;
  for (int level = 0; level < courses::levelCount(courses::kSeaRunSet); ++level) {
    courses::Course c = courses::buildLevel(courses::kSeaRunSet, level);
    attachCourseTriggers(c.root, courses::kSeaRunSet);
    c.root.setActive(false);
    s.levels.push_back(c.root);
    s.times.push_back(c.timeLimit);
  }

  for (int i = 0; i < kCarCount; ++i) {
    Object car = buildGameplayCar(i, "Car" + std::to_string(i));
    addFarCamera(car);
    equipCarCompanions(car, i);
    car.setActive(false);
    s.cars.push_back(car);
  }
  s.cameras = camerasOf(s.cars);
  s.controlsCanvas = sb::vehiclepkg::buildControlsCanvas("ControllerCanvas");

  Object::create("Autopilot").add<Autopilot>();

  addSecondController(s);
  addHelpBox(Object::find("GameCanvas/Cam1"));
}

}  // namespace seabed
