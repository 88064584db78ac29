// The scenes a sweep over every scene visits: the build list, then every other
// registered scene (the attract run, the reef, the yard), as the game registers
// them, so that a scene added to the game is swept without a test naming it.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/scenes/Scenes.h"

namespace seabed::testing {

inline std::vector<std::string> registeredScenes() {
  sb::engine::reset();
  registerScenes();
  std::vector<std::string> names = sb::scenes::buildList();
  for (const auto& n : sb::scenes::registeredNames()) {
    bool listed = false;
    for (const auto& b : names) listed = listed || b == n;
    if (!listed) names.push_back(n);
  }
  sb::engine::reset();
  return names;
}

// A test name for a scene parameter ("Car Selection" -> "Car_Selection_3").
inline std::string sceneTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string s;
  for (char c : info.param) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return s + "_" + std::to_string(info.index);
}

}  // namespace seabed::testing
