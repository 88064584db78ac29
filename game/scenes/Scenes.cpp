#include "game/scenes/Scenes.h"

#include "engine/core/Core.h"
#include "game/scenes/DemoScene.h"
#include "game/state/Identifiers.h"

namespace seabed {

void registerScenes() {
  sb::scenes::registerScene("demo", buildDemoScene);
  sb::scenes::setBuildList(ids::buildList());
}

sb::app::Game game() {
  sb::app::Game g;
  g.registerScenes = registerScenes;
  g.firstScene = "demo";
  return g;
}

}  // namespace seabed
