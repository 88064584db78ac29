// Closing the game lets go of every advert and handler without a log line for
// each: a run that ends on a screen with banners and the rewarded handlers says
// nothing about them at exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Core.h"
#include "game/scenes/Scenes.h"

namespace seabed {
namespace {

namespace fs = std::filesystem;

TEST(QuietExit, NoLinePerHandlerOrAdvertWhenTheGameCloses) {
  fs::path dir = fs::temp_directory_path() / ("seabed-quiet-" + std::to_string(::getpid()));
  std::vector<std::string> args = {"seabed",   "--headless", "--mute",    "--size",
                                   "320x180",  "--frames",   "40",        "--scene",
                                   "MainMenu", "--data-dir", dir.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  sb::LogCapture log;
  ASSERT_EQ(sb::app::run(static_cast<int>(argv.size()), argv.data(), game()), 0);
  fs::remove_all(dir);
  // The second menu's ad service lives for the whole run: it registered its
  // handlers and requested banners, and let go of them only at exit.
  ASSERT_GT(log.count("rewarded add"), 0u) << "the screen has no ad service any more";
  ASSERT_GT(log.count("banner show"), 0u);
  EXPECT_EQ(log.count("remove handler"), 0u);
  EXPECT_EQ(log.count("destroy"), 0u);
}

}  // namespace
}  // namespace seabed
