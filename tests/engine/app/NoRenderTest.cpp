// --no-render and --record on the command line: what they switch on, what they do
// not go with, and a screenshot refused with one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/app/Flags.h"
#include "engine/render/Render.h"

namespace sb::app {
namespace {

// Runs the whole app in-process through run() with a made-up command line and returns its exit
// code along with what it printed. The first test checks flag parsing alone. The others write or
// record a scenario file in a temporary directory and pass it back through this helper, so the
// parsing, the run and the printed result are tested together.
int runWith(std::vector<std::string> args, std::string& out, std::string& err,
            const Game& game = {}) {
  // The program name takes slot 0, as in a real argv, so the flags begin at index 1. It goes in
  // before the pointers are taken, because inserting can move the strings.
  args.insert(args.begin(), "seabed");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  // Text still buffered from before would otherwise be flushed into the capture and break the
  // exact comparison of out.
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int code = run(static_cast<int>(argv.size()), argv.data(), game);
  out = ::testing::internal::GetCapturedStdout();
  err = ::testing::internal::GetCapturedStderr();
  return code;
}

TEST(NoRenderFlags, NoRenderIsHeadlessAndRecordTakesAFile) {
  std::string error;
  auto f = parseFlags({"--no-render", "--record", "run.scn"}, error);
  ASSERT_TRUE(f) << error;
  EXPECT_TRUE(f->noRender);
  EXPECT_TRUE(f->headless);
  EXPECT_EQ(f->record, "run.scn");
  for (auto args : std::vector<std::vector<std::string>>{{"--no-render", "--screenshot", "a.png"},
                                                         {"--record", "r.scn", "--demo"}}) {
    EXPECT_FALSE(parseFlags(args, error)) << args[0];
    EXPECT_NE(error.find("cannot be used with"), std::string::npos) << error;
  }
}

TEST(NoRenderFlags, ScenarioScreenshotIsRefusedWithOneLine) {
  // The process id keeps test processes running at the same time out of each other's directory.
  auto dir =
      std::filesystem::temp_directory_path() / ("seabed-norender-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto scn = dir / "shot.scn";
  // The unnamed stream closes at the end of this statement, so the scenario is on disk before the
  // app reads it.
  std::ofstream(scn) << "screenshot " << (dir / "x.png").string() << "\n";
  std::string out, err;
  int code = runWith(
      {"--no-render", "--mute", "--data-dir", dir.string(), "--scenario", scn.string()}, out, err);
  EXPECT_EQ(code, 1);
  // The whole of stdout is compared, so one extra printed line fails the test. The ":1:" is the
  // line of the scenario that was refused.
  EXPECT_EQ(out, scn.string() +
                     ":1: screenshot refused: nothing is drawn with --no-render\n0 passed, 1 "
                     "failed\n");
  EXPECT_NE(err.find("render: simulation only (--no-render)"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
  // This setting outlives a call to run() unless it is put back, and later tests in this process
  // would then draw nothing.
  EXPECT_FALSE(render::simulateOnly());  // the run is over
  std::filesystem::remove_all(dir);
}

// A headless run with --record replays, drawn or not, to the state it ended in.
TEST(NoRenderFlags, RecordedRunReplaysThroughTheApp) {
  auto dir = std::filesystem::temp_directory_path() / ("seabed-rec-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Game game;
  game.registerScenes = [] {
    scenes::registerScene("menu", [] { Object::create("Menu"); });
    scenes::setBuildList({"menu"});
  };
  game.firstScene = "menu";
  auto rec = (dir / "run.scn").string();
  std::string out, err;
  ASSERT_EQ(runWith({"--headless", "--mute", "--seed", "5", "--dt", "0.03", "--frames", "7",
                     "--data-dir", dir.string(), "--record", rec},
                    out, err, game),
            0)
      << err;
  std::ifstream in(rec);
  std::stringstream text;
  text << in.rdbuf();
  // 0.03 has no exact float, so the nearest one is written with nine digits, enough to read the
  // same float back. The hash is matched only up to its opening quote, as its digits are not fixed
  // here.
  for (const char* want :
       {"seed 5\n", "start menu\n", "dt 0.0299999993\n", "frames 7\n", "expect statehash == \""})
    EXPECT_NE(text.str().find(want), std::string::npos) << want << "\n" << text.str();
  // Seed, step and frame count are not given again, since the recording carries them. Its own
  // statehash line makes the comparison, so a replay that drifts shows up as a failed scenario.
  for (const char* mode : {"--headless", "--no-render"}) {
    EXPECT_EQ(
        runWith({mode, "--mute", "--data-dir", dir.string(), "--scenario", rec}, out, err, game), 0)
        << mode << "\n"
        << out << err;
    EXPECT_NE(out.find("1 passed, 0 failed"), std::string::npos) << mode << "\n" << out;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sb::app
