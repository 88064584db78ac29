// The scenario runner: scripts that drive the headless game through whole screens.
//
// One command a line; `#` starts a comment; tokens split on blanks and "double
// quoted text" is one token. docs/scenarios.md is the reference for the language.
// The run prints every failure as `FILE:LINE: ...` and ends with the line
// `N passed, N failed` (expectations; lines that cannot be carried out count as
// failed).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace sb::scenario {

// What the runner needs from the areas above the core. Each is optional: a
// command whose service is missing fails its line with a clear message.
struct Services {
  // Presses the button held by `comp` (or carried by `obj`) as a player would.
  // Returns an empty string on success, otherwise why it could not be pressed.
  std::function<std::string(Object obj, std::shared_ptr<Component> comp)> click;
  // The text of the label held by comp (or carried by obj); nullopt: no label.
  std::function<std::optional<std::string>(Object obj, std::shared_ptr<Component> comp)> text;
  // Whether the button held by comp (or carried by obj) is interactable.
  std::function<std::optional<bool>(Object obj, std::shared_ptr<Component> comp)> interactable;
  std::function<bool(const std::filesystem::path&)> screenshot;
  // Why no screenshot can be taken in this run (e.g. --no-render); when set, a
  // screenshot line fails with this one line.
  std::string screenshotRefused;
  // `screen W H`: the screen's size in pixels (a recorded run's window).
  std::function<void(int w, int h)> resizeScreen;
  // `state hash`, `expect statehash`: the hash of the simulated state as hex.
  std::function<std::string()> stateHash;
  std::function<float()> listenerVolume;
  // Called after every frame the runner runs (lets asynchronous stand-ins settle
  // deterministically).
  std::function<void()> afterFrame;
  // Called before every frame the runner runs, with its frame time.
  std::function<void(float dt)> beforeFrame;
};

struct Result {
  int passed = 0;
  int failed = 0;
};

// Runs a script file. dt is the fixed frame time (the script's `dt` changes it).
// A file that cannot be read fails; so does a run in which no expectation ran,
// unless the script says `expect nothing`.
Result runFile(const std::filesystem::path& file, const Services& services, float dt = 1.0f / 60);
// Runs script text; name is used in failure lines. (A piece of a script: it may
// check nothing.)
Result runText(const std::string& text, const std::string& name, const Services& services,
               float dt = 1.0f / 60);

// Writes what the player does in a run as a scenario that replays it (--record):
// the seed, the stored progress and the first scene, then frame by frame the
// frame time, the screen size and every event of the player's devices (keys,
// named buttons and axes, mouse buttons, pointer, wheel, touches, tilt,
// controller), with `expect scene` after each scene load, and at the end `expect
// statehash` of the state before the last frame and after it. Input the game
// makes itself (on-screen controls, the autopilot) is not written: the replay
// makes it again.
class Recorder {
 public:
  Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder();
  // Opens the file and writes the start (seed, progress, screen size); call it
  // before the first scene is built. False and one log line when it cannot.
  bool open(const std::filesystem::path& file, uint64_t seed, std::function<std::string()> hash);
  // The first scene has been built.
  void started(const std::string& scene);
  void beforeFrame(float dt);
  void afterFrame();
  // Writes the closing hash and closes the file (also on destruction).
  void close();
  bool recording() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// A row of the runner's command table: the name a line starts with (one word, or
// two for a family's forms: "prefs set", "expect pref") and its usage as
// docs/scenarios.md writes it, alternatives joined by " | ". A new command is a
// new row of the table in Scenario.cpp.
struct CommandInfo {
  std::string name;
  std::string usage;
};
// Every row, in the order docs/scenarios.md lists them.
std::vector<CommandInfo> commandTable();

// Splits a line into tokens (exposed for tests). Returns nullopt on an
// unterminated quote.
std::optional<std::vector<std::string>> tokenize(const std::string& line);

}  // namespace sb::scenario
