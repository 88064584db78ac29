// Where a script's screenshots may write: a new .png, or one the run wrote itself;
// never another file, never through a link, folders only below the working one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/scenario/ScreenshotFile.h"

namespace sb::scenario::detail {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void put(const fs::path& p, const std::string& s) {
  std::ofstream(p, std::ios::binary) << s;
}

class ScreenshotFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "seabed-shots-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "run");
    back_ = fs::current_path();
    fs::current_path(dir_ / "run");
  }
  void TearDown() override {
    fs::current_path(back_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A screenshot whose image is `image`.
  std::string shoot(const std::string& name, const std::string& image = "PNG-1") {
    return files_.take(name, [&](const fs::path& p) {
      put(p, image);
      return true;
    });
  }
  fs::path dir_, back_;
  ScreenshotFiles files_;
};

TEST_F(ScreenshotFileTest, ANewFileIsWrittenAndTheRunMayWriteItAgain) {
  EXPECT_EQ(shoot("shot.png"), "");
  EXPECT_EQ(contents("shot.png"), "PNG-1");
  EXPECT_EQ(shoot("shot.png", "PNG-2"), "");
  EXPECT_EQ(contents("shot.png"), "PNG-2");
  EXPECT_EQ(shoot("out/deeper/shot.png"), "") << "folders below the working one are made";
  EXPECT_EQ(contents("out/deeper/shot.png"), "PNG-1");
  // Nothing but the images is left behind.
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(".")) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

TEST_F(ScreenshotFileTest, NothingElseIsWrittenOrFollowed) {
  put(dir_ / "precious", "keep");
  put("old.png", "an earlier run's");
  fs::create_symlink(dir_ / "precious", "link.png");
  fs::create_symlink(dir_ / "made-by-the-link.png", "dangling.png");
  struct Case {
    const char* name;
    const char* says;
  };
  for (Case c : {Case{"old.png", "did not make it"}, Case{"link.png", "did not make it"},
                 Case{"dangling.png", "did not make it"}, Case{"notes.txt", "ends in .png"},
                 Case{".png", "ends in .png"}, Case{"../up/shot.png", "no folder"},
                 Case{"/nonexistent-seabed/shot.png", "no folder"}}) {
    const std::string why = shoot(c.name);
    EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
  }
  EXPECT_EQ(contents(dir_ / "precious"), "keep");
  EXPECT_EQ(contents("old.png"), "an earlier run's");
  EXPECT_FALSE(fs::exists(dir_ / "made-by-the-link.png"));
  EXPECT_FALSE(fs::exists(dir_ / "up"));
  EXPECT_FALSE(fs::exists("notes.txt"));
}

// The run's own image swapped for a link to another file before it is written
// again: the link is replaced, the file it points at is left as it was.
TEST_F(ScreenshotFileTest, ALinkPutInPlaceOfTheRunsOwnImageIsReplacedNotFollowed) {
  put(dir_ / "precious", "keep");
  ASSERT_EQ(shoot("shot.png"), "");
  fs::remove("shot.png");
  fs::create_symlink(dir_ / "precious", "shot.png");
  EXPECT_EQ(shoot("shot.png", "PNG-2"), "");
  EXPECT_FALSE(fs::is_symlink("shot.png"));
  EXPECT_EQ(contents("shot.png"), "PNG-2");
  EXPECT_EQ(contents(dir_ / "precious"), "keep");
}

}  // namespace
}  // namespace sb::scenario::detail
