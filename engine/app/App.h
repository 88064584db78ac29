// Start-up and the main loop: parses the flags, opens the store, brings up the
// engine's subsystems, builds the first scene and runs frames until the game
// quits (or runs a scenario and reports it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/app/Flags.h"
#include "engine/scenario/Scenario.h"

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
// The same, writing each frame to a recording (--record).
void runFrames(const Flags& flags, long long maxFrames, scenario::Recorder& recorder);

// A fingerprint of the simulated state: the position, rotation, velocity and
// angular velocity (rounded to 1e-5) of every live rigid body that is not scenery,
// in creation order and with its object's path; the game time and frame count;
// and every stored preference. Drawing changes none of it, so a run with
// --no-render ends in the hash of the same run drawn.
uint64_t stateHash();
// The same as 16 hex digits (the scenario's `state hash`).
std::string stateHashHex();
// The bodies' part of it alone (the scenario's `state bodyhash`): equal for two
// runs of a level that drive the same, whenever each ran and whatever is stored.
uint64_t bodyHash();
std::string bodyHashHex();

}  // namespace sb::app
