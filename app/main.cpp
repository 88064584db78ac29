// The seabed executable: the engine's start-up and main loop with the game's scenes.
#include "engine/app/App.h"
#include "game/scenes/Scenes.h"

int main(int argc, char** argv) {
  return sb::app::run(argc, argv, seabed::game());
}
