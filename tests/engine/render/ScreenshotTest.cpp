// Screenshots: a PNG of the requested size holding what was drawn.
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"

namespace sb::render::test {

namespace fs = std::filesystem;

namespace {
struct CountingEffect : Component, ImageEffect {
  SB_COMPONENT(CountingEffect)
 public:
  int calls = 0;
  void onAfterImage(RenderTexture, RenderTexture) override { ++calls; }
};
SB_REFLECT(CountingEffect) {}

struct CountingHook : Component, DrawHook {
  SB_COMPONENT(CountingHook)
 public:
  int calls = 0;
  void onWillDraw(Camera&) override { ++calls; }
};
SB_REFLECT(CountingHook) {}

// Removes what an earlier run left under this name, so a file found later must have been written
// by the current test. Removing a path that does not exist is no error.
fs::path tempPng(const char* name) {
  fs::path dir = fs::temp_directory_path() / "seabed-render-test";
  fs::create_directories(dir);
  fs::path p = dir / name;
  fs::remove(p);
  return p;
}
}  // namespace

TEST_F(RenderTest, ScreenshotIsAPngOfTheScreenSizeWithTheFramesPixels) {
  makeCamera("Cam", {0, 0, 0}, Color::blue());
  // A box low in the view so the picture is not symmetric top to bottom.
  makeShape("Box", PrimitiveShape::Box, {0, -1, 5}, unlit(Color::red()));
  frame();
  fs::path file = tempPng("shot.png");
  ASSERT_TRUE(screenshot(file));
  int w = 0, h = 0, n = 0;
  // stbi_info reads only the size and channel count. The assert ends the test here if that fails,
  // since the pixel lookup below depends on w and h.
  ASSERT_TRUE(stbi_info(file.string().c_str(), &w, &h, &n)) << "not an image stb can read";
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // The flip flag is global in stb, so it is set here rather than assumed. The row arithmetic
  // below needs row 0 to be the top of the picture.
  stbi_set_flip_vertically_on_load(0);
  // The 4 asks for RGBA whatever the file holds, which fixes the step per pixel at four bytes. n
  // still receives the file's own channel count.
  unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  // PNG rows run top down: row h-1-y of the file is row y of the frame.
  auto at = [&](int x, int y) {
    // For y = 0 this picks file row h-1, the bottom one. The cast makes the multiplication run in
    // size_t instead of int.
    const unsigned char* p = px + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return Color::rgb8(p[0], p[1], p[2], p[3]);
  };
  for (auto [x, y] : {std::pair{1, 1}, {kWidth / 2, 40}, {kWidth / 2, 100}, {150, 110}})
    EXPECT_TRUE(near(at(x, y), readPixel(x, y))) << x << "," << y;
  EXPECT_FLOAT_EQ(at(1, 1).a, 1.0f);  // opaque even where the clear colour was not
  stbi_image_free(px);
}

TEST_F(RenderTest, ScreenshotSizeFollowsTheConfiguredSize) {
  engine::reset();
  // The reset above comes first, so the engine starts again with this size instead of the
  // fixture's.
  renderer_ = addRenderSubsystems({.headless = true, .width = 64, .height = 48});
  makeCamera("Cam", {0, 0, 0}, Color::green());
  frame();
  fs::path file = tempPng("small.png");
  ASSERT_TRUE(screenshot(file));
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(file.string().c_str(), &w, &h, &n));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
}

TEST_F(RenderTest, ScreenshotToAnUnwritablePlaceFailsWithOneLine) {
  makeCamera("Cam", {0, 0, 0}, Color::green());
  frame();
  // A regular file used as the parent folder makes the write fail whatever rights the user running
  // the test has.
  fs::path blocker = tempPng("blocker");
  { std::ofstream(blocker) << "a file, not a folder"; }
  // Capture starts after the frame, so the one line counted below comes from the screenshot call.
  LogCapture log;
  EXPECT_FALSE(screenshot(blocker / "shot.png"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("screenshot"));
}

TEST(RenderWithoutDrawing, HooksRunButPixelsAndScreenshotsReportFailure) {
  // This test does not use the render fixture because it needs a renderer with drawing off. It
  // therefore resets the engine and switches the log itself, at both ends.
  engine::reset();
  setLogToStderr(false);
  engine::addSubsystem(
      makeRenderSubsystem({.headless = true, .width = 32, .height = 32, .draw = false}));
  EXPECT_FALSE(available());
  Object o = Object::create("Cam");
  o.add<Camera>();
  auto& fx = o.add<CountingEffect>();
  Object box = Object::create("Box");
  box.transform().setPosition({0, 0, 5});
  box.add<MeshRenderer>(Mesh::primitive(PrimitiveShape::Box), Material::create("Unlit"));
  auto& hook = box.add<CountingHook>();
  engine::frame(0.02f);
  EXPECT_EQ(fx.calls, 1);
  EXPECT_EQ(hook.calls, 1);
  EXPECT_EQ(readPixel(1, 1), Color::clear());
  EXPECT_TRUE(readImage().empty());
  LogCapture log;
  EXPECT_FALSE(screenshot(fs::temp_directory_path() / "seabed-none.png"));
  EXPECT_EQ(log.count("screenshot"), 1u);
  engine::reset();
  setLogToStderr(true);
}

}  // namespace sb::render::test
