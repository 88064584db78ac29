// Runs of script files that must not pass: nothing checked, nothing readable, a
// comparison turned round by its tolerance, positions and screens out of bounds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenario/Scenario.h"
#include "tests/support/EngineFixture.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

class ScenarioRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::freshEngine();
    engine::addSubsystem(input::makeInputSubsystem());
    input::setScreenSize({640, 360});
    prefs::openInMemory();
    std::string pattern = (fs::temp_directory_path() / "seabed-runs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    testing::endEngine();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Runs the file, capturing what the runner printed.
  scenario::Result runFile(const fs::path& file) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    scenario::Services svc;
    svc.resizeScreen = [](int, int) {};
    scenario::Result r = scenario::runFile(file, svc);
    out = ::testing::internal::GetCapturedStdout();
    return r;
  }
  scenario::Result runScript(const std::string& text) {
    const fs::path file = dir_ / "s.scn";
    std::ofstream(file) << text;
    return runFile(file);
  }
  fs::path dir_;
  std::string out;
};

TEST_F(ScenarioRunsTest, ARunThatCheckedNothingFailsUnlessItSaysSo) {
  struct Case {
    const char* script;
    int failed;
  };
  for (Case c : {Case{"", 1}, Case{"# only a comment\n", 1},
                 Case{"frames 2\nprefs set coins 5\n", 1}, Case{"expect nothing\nframes 2\n", 0},
                 Case{"frames 1\nexpect nothing\n", 0}, Case{"expect pref nosuchkey == 0\n", 0}}) {
    const scenario::Result r = runScript(c.script);
    EXPECT_EQ(r.failed, c.failed) << "script: " << c.script << "\n" << out;
    EXPECT_EQ(out.find("no expectation ran") != std::string::npos, c.failed == 1) << out;
  }
  runScript("within 1 expect nothing\n");
  EXPECT_NE(out.find("within cannot wait for nothing"), std::string::npos) << out;
}

TEST_F(ScenarioRunsTest, AFileThatCannotBeReadFails) {
  for (const fs::path& file :
       {fs::path("/proc/self/mem"), dir_, dir_ / "missing.scn", fs::path()}) {
    const scenario::Result r = runFile(file);
    EXPECT_EQ(r.failed, 1) << file;
    EXPECT_EQ(r.passed, 0) << file;
    EXPECT_NE(out.find("cannot read the scenario file"), std::string::npos) << file << ": " << out;
  }
}

TEST_F(ScenarioRunsTest, ANegativeToleranceIsRefused) {
  prefs::setInt("coins", 5);
  const scenario::Result r = runScript(
      "expect pref coins != 5 ~-1\nexpect pref coins == 6 ~-0.5\nexpect pref coins == 5 ~0\n");
  EXPECT_EQ(r.failed, 2) << out;
  EXPECT_EQ(r.passed, 1) << out;
  EXPECT_NE(out.find("s.scn:1: a tolerance is a number >= 0, got \"~-1\""), std::string::npos)
      << out;
}

TEST_F(ScenarioRunsTest, PositionsAndScreensAreBounded) {
  const scenario::Result r = runScript(
      "touch down 1e39 3\n"    // 1: off the image
      "touch down 10 10\n"     // 2: on it
      "touch move -1 3\n"      // 3: off it
      "touch move 639 359\n"   // 4: its last pixel
      "touch up\n"             // 5
      "feed pointer 1e39 3\n"  // 6: no device reports that
      "screen 8192 8192\n"     // 7: too large a screen to make
      "screen 4096 2160\n"     // 8
      "expect nothing\n");
  EXPECT_EQ(r.failed, 4) << out;
  for (const char* want : {"s.scn:1: pixel (1e39, 3) is outside the image of 640x360",
                           "s.scn:3: pixel (-1, 3) is outside the image",
                           "s.scn:6: a position needs pixels from -65536 to 65536",
                           "s.scn:7: screen needs 16..4096 pixels each way"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
}

}  // namespace
}  // namespace sb
