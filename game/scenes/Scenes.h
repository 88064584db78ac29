// Every scene of the game and the start-up description the engine's app runs.
#pragma once

#include "engine/app/App.h"

namespace seabed {

// Registers every scene builder and the build list.
void registerScenes();
// The game as the app runs it: scenes, the first scene, the attract run.
sb::app::Game game();

}  // namespace seabed
