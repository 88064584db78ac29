#include "game/scenes/Scenes.h"

#include "engine/core/Core.h"
#include "game/frontend/Demo.h"
#include "game/scenes/CityScene.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/LevelSelectScenes.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/ReefScene.h"
#include "game/scenes/SeaRunScene.h"
#include "game/scenes/SecondShowroomScene.h"
#include "game/scenes/ShowroomScene.h"
#include "game/scenes/YardScene.h"
#include "game/state/Identifiers.h"

namespace seabed {

void registerScenes() {
  sb::scenes::registerScene("demo", buildDemoScene);
  sb::scenes::registerScene(ids::kMainMenu, buildMainMenuScene);
  sb::scenes::registerScene(ids::kMainMenuB, buildSecondMainMenuScene);
  sb::scenes::registerScene(ids::kCarSelection, buildShowroomScene);
  sb::scenes::registerScene(ids::kCarSelectionB, buildSecondShowroomScene);
  sb::scenes::registerScene(ids::kLevelSelection, buildLevelSelectionScene);
  sb::scenes::registerScene(ids::kLevelSelectionB, buildSecondLevelSelectionScene);
  sb::scenes::registerScene(ids::kCity, buildCityScene);
  sb::scenes::registerScene(ids::kSeaRun, buildSeaRunScene);
  sb::scenes::registerScene(kReefScene, buildReefScene);
  sb::scenes::registerScene(kYardScene, buildYardScene);
  sb::scenes::setBuildList(ids::buildList());
}

sb::app::Game game() {
  sb::app::Game g;
  // Each gameplay scene applies the stored steering mode as it starts, with its
  // own set's meaning of the code.
  g.registerScenes = [] { registerScenes(); };
  g.firstScene = ids::kMainMenu;
  g.demo = runDemo;
  return g;
}

}  // namespace seabed
