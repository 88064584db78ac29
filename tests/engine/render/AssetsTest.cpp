// Where the game looks for its assets: next to the executable, then the source
// tree it was built in, then the install prefix; no path is compiled in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/render/Render.h"

namespace sb::render {
namespace {

namespace fs = std::filesystem;

class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "seabed-assets-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // An asset folder at dir (its shaders folder is what marks it).
  void assetsAt(const fs::path& dir) { fs::create_directories(dir / "shaders"); }
  fs::path root_;
};

struct Layout {
  const char* name;
  const char* exeDir;  // below the scratch folder
  std::function<void(const fs::path& root)> make;
  const char* expected;  // below the scratch folder; empty: ./assets
};

const Layout kLayouts[] = {
    {"BesideTheExecutable", "pkg",
     [](const fs::path& r) {
       fs::create_directories(r / "pkg/assets/shaders");
       fs::create_directories(r / "pkg/share/seabed/assets/shaders");
     },
     "pkg/assets"},
    {"BuildTreeInsideItsSources", "src/build/dev/app",
     [](const fs::path& r) {
       fs::create_directories(r / "src/build/dev/app");
       fs::create_directories(r / "src/assets/shaders");
       std::ofstream(r / "src/CMakeLists.txt") << "project(x)\n";
     },
     "src/assets"},
    // An assets folder above without a CMakeLists.txt is not a source tree.
    {"InstalledUnderAPrefix", "opt/seabed/bin",
     [](const fs::path& r) {
       fs::create_directories(r / "opt/seabed/bin");
       fs::create_directories(r / "opt/seabed/share/seabed/assets/shaders");
       fs::create_directories(r / "opt/assets/shaders");
     },
     "opt/seabed/share/seabed/assets"},
    {"NowhereFallsBackToTheWorkingFolder", "lost/bin",
     [](const fs::path& r) { fs::create_directories(r / "lost/bin"); }, ""},
};

class AssetLayouts : public Assets, public ::testing::WithParamInterface<Layout> {};

TEST_P(AssetLayouts, AreFoundInOrder) {
  const Layout& l = GetParam();
  l.make(root_);
  const fs::path want = *l.expected ? root_ / l.expected : fs::path("assets");
  EXPECT_EQ(findAssets(root_ / l.exeDir), want);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AssetLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sb::render
