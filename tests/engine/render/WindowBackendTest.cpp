// The window backend on SDL's offscreen video driver: a real SDL window with a GL
// ES 3 context that never shows, so this runs on machines without a display.
#include <SDL2/SDL.h>

#include <cstdlib>

#include "RenderFixture.h"

namespace sb::render::test {

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::reset();
    setLogToStderr(false);
  }
  void TearDown() override {
    engine::reset();
    unsetenv("SDL_VIDEODRIVER");
    setLogToStderr(true);
  }
  // Starts the window renderer; false (and the test skipped) without one.
  bool start(RenderConfig cfg) {
    cfg.headless = false;
    LogCapture log;
    addRenderSubsystems(cfg);
    if (!available() || log.contains("no window")) return false;
    window = SDL_GL_GetCurrentWindow();
    return window != nullptr;
  }
  void pressKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = key;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.windowID = SDL_GetWindowID(window);
      SDL_PushEvent(&e);
    }
    engine::frame(0.02f);
  }
  SDL_Window* window = nullptr;
};

bool fullscreen(SDL_Window* w) {
  return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

}  // namespace

TEST_F(WindowTest, ResizableWindowDrawsAndFollowsItsNewSize) {
  if (!start({.width = 200, .height = 100})) GTEST_SKIP() << "no SDL window with GL ES 3.0";
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(screenWidth(), 200);
  EXPECT_EQ(screenHeight(), 100);
  Object o = Object::create("Cam");
  auto& cam = o.add<Camera>();
  cam.clearMode = ClearMode::Color;
  cam.backgroundColor = Color::green();
  engine::frame(0.02f);
  EXPECT_TRUE(near(readPixel(10, 10), Color::green()));
  EXPECT_FLOAT_EQ(cam.aspect(), 2);

  SDL_SetWindowSize(window, 300, 150);
  engine::frame(0.02f);  // the size event is read at the start of the frame
  EXPECT_EQ(screenWidth(), 300);
  EXPECT_EQ(screenHeight(), 150);
  EXPECT_EQ(readImage().width, 300);
  EXPECT_TRUE(near(readPixel(290, 140), Color::green()));
}

TEST_F(WindowTest, F11TogglesFullscreen) {
  if (!start({.width = 200, .height = 100})) GTEST_SKIP() << "no SDL window with GL ES 3.0";
  EXPECT_FALSE(fullscreen(window));
  pressKey(SDLK_F11);
  EXPECT_TRUE(fullscreen(window));
  pressKey(SDLK_F10);  // other keys leave it alone
  EXPECT_TRUE(fullscreen(window));
  pressKey(SDLK_F11);
  EXPECT_FALSE(fullscreen(window));
}

TEST_F(WindowTest, VsyncFollowsTheConfiguration) {
  for (bool vsync : {true, false}) {
    engine::reset();
    if (!start({.width = 64, .height = 64, .vsync = vsync}))
      GTEST_SKIP() << "no SDL window with GL ES 3.0";
    EXPECT_EQ(SDL_GL_GetSwapInterval(), vsync ? 1 : 0);
  }
}

TEST_F(WindowTest, CloseRequestQuitsTheGame) {
  if (!start({.width = 64, .height = 64})) GTEST_SKIP() << "no SDL window with GL ES 3.0";
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  engine::frame(0.02f);
  EXPECT_TRUE(engine::quitRequested());
}

}  // namespace sb::render::test
