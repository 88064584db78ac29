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
  // `state hash`, `expect statehash`: the hash of the simulated state as hex.
  std::function<std::string()> stateHash;
  std::function<float()> listenerVolume;
  // Called after every frame the runner runs (lets asynchronous stand-ins settle
  // deterministically).
  std::function<void()> afterFrame;
};

struct Result {
  int passed = 0;
  int failed = 0;
};

// Runs a script file. dt is the fixed frame time (the script's `dt` changes it).
Result runFile(const std::filesystem::path& file, const Services& services, float dt = 1.0f / 60);
// Runs script text; name is used in failure lines.
Result runText(const std::string& text, const std::string& name, const Services& services,
               float dt = 1.0f / 60);

// Splits a line into tokens (exposed for tests). Returns nullopt on an
// unterminated quote.
std::optional<std::vector<std::string>> tokenize(const std::string& line);

}  // namespace sb::scenario
