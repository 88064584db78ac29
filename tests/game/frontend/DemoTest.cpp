// The attract run, headless, through the real start-up: title, showroom, level
// selection, level 0 driven to the finish, back at a level selection with level 1
// open; a screenshot of each screen in out/ and the progress printed; exit 0. It
// plays on a temporary store: the player's saved progress is never touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/scenes/Scenes.h"

namespace seabed {
namespace {

namespace fs = std::filesystem;

TEST(Demo, PlaysTheLoopAndReportsIt) {
  fs::path dir = fs::temp_directory_path() / ("seabed-demo-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path before = fs::current_path();
  fs::current_path(dir);

  // Coarser frames than a player's keep the run short; physics keeps its own step.
  // Where the player's progress would be: the run must leave it alone.
  const fs::path home = dir / "home";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  std::vector<std::string> args = {"seabed",  "--headless", "--mute", "--size",
                                   "640x360", "--dt",       "0.05"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStdout();
  int code = sb::app::run(static_cast<int>(argv.size()), argv.data(), game());
  std::string out = ::testing::internal::GetCapturedStdout();
  fs::current_path(before);
  unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("back at the level selection, level 1 open"), std::string::npos) << out;
  EXPECT_NE(out.find("stored progress: coins 400, unlocked_levels 1"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(home / "seabed")) << "the attract run wrote to the player's store";
  EXPECT_FALSE(fs::exists(dir / "data"));
  for (const char* shot : {"demo-1-title.png", "demo-2-showroom.png", "demo-4-levels.png",
                           "demo-5-drive.png", "demo-6-clear.png", "demo-7-levels-after.png"}) {
    EXPECT_TRUE(fs::exists(dir / "out" / shot)) << shot;
    EXPECT_NE(out.find(shot), std::string::npos) << shot;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace seabed
