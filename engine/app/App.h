// Start-up and the main loop: parses the flags, opens the store, brings up the
// engine's subsystems, builds the first scene and runs frames until the game
// quits (or runs a scenario and reports it).
#pragma once

#include <functional>
#include <string>

#include "engine/app/Flags.h"

namespace sb::app {

struct Game {
  // Registers every scene builder and sets the build list.
  std::function<void()> registerScenes;
  // The scene a plain start opens.
  std::string firstScene;
  // The attract run (--demo, and headless starts without a scenario or --frames).
  // Runs frames itself; returns the exit code. Optional.
  std::function<int(const Flags&)> demo;
};

// The whole program; returns the process exit code.
int run(int argc, char** argv, const Game& game);

// Brings up every engine subsystem as the flags ask (window or headless, sound or
// the silent mixer). run() does this; tests that drive whole scenes do too.
void startSubsystems(const Flags& flags);

// Runs frames with the flags' frame time (headless) or the measured frame time
// (window) until the game quits or maxFrames (< 0: no limit) have run.
void runFrames(const Flags& flags, long long maxFrames);

}  // namespace sb::app
