// The SDL2 window with an OpenGL ES 3.0 context. Its events go to sb::input.
// In the web build the window is the page's canvas and the context WebGL 2: the
// canvas follows the page's size (its CSS fills the screen), the orientation
// sensor gives the tilt, and a hidden page (another tab, the back button, the
// phone's home key) sends the game to the background.
#include <SDL2/SDL.h>

#include <algorithm>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Orientation.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Backend.h"
#include "engine/render/DriverPin.h"
#include "engine/render/GlDevice.h"

namespace sb::render {

namespace {

#ifdef __EMSCRIPTEN__
// The game went to the background (held down for one frame, then let go).
bool backgroundPending = false;
bool backgroundHeld = false;

void feedBackground() {
  if (backgroundHeld) {
    input::feedButton("Background", false);
    backgroundHeld = false;
  }
  if (backgroundPending) {
    input::feedButton("Background", true);
    backgroundPending = false;
    backgroundHeld = true;
  }
}

EM_BOOL onOrientation(int, const EmscriptenDeviceOrientationEvent* e, void*) {
  // A desktop browser reports the event without angles: no sensor there.
  if (e->beta == 0 && e->gamma == 0 && e->alpha == 0) return EM_FALSE;
  EmscriptenOrientationChangeEvent o{};
  double screen =
      emscripten_get_orientation_status(&o) == EMSCRIPTEN_RESULT_SUCCESS ? o.orientationAngle : 0.0;
  input::feedAcceleration(input::gravityFromOrientation(e->beta, e->gamma, screen));
  EM_ASM(if (Module.seabedTiltSeen) Module.seabedTiltSeen(););
  return EM_FALSE;
}
#endif

class WindowBackend : public Backend {
 public:
  // Undoes init in reverse: devices close while their subsystems still run, and the context goes
  // before its window. The tests let it clean up after an init that stopped halfway.
  ~WindowBackend() override {
    input::closeSdlControllers();
    if (sensor_) SDL_SensorClose(sensor_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (inited_) SDL_QuitSubSystem(kSubsystems);
  }

  // fixedSize: the drawable keeps the configured size (headless runs in a page).
  bool init(const RenderConfig& cfg, std::string& error, bool fixedSize = false) {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) return error = SDL_GetError(), false;
    inited_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn offscreen
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!fixedSize) flags |= SDL_WINDOW_RESIZABLE;
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const auto before = detail::loadedLibraries();
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               cfg.width, cfg.height, flags);
    if (!window_) return error = SDL_GetError(), false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return error = SDL_GetError(), false;
    SDL_GL_MakeCurrent(window_, context_);
    detail::pinLibrariesSince(before);
    if (SDL_GL_SetSwapInterval(cfg.vsync ? 1 : 0) != 0 && cfg.vsync)
      logLine("render: vsync is not available");
    fullscreen_ = cfg.fullscreen;
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        sensor_ = SDL_SensorOpen(i);
        break;
      }
#ifdef __EMSCRIPTEN__
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, onOrientation);
#endif
    updateSize();
    return true;
  }

  int width() const override {
    return width_;
  }
  int height() const override {
    return height_;
  }
  void makeCurrent() override {
    SDL_GL_MakeCurrent(window_, context_);
  }

  bool pumpEvents() override {
    bool resized = false;
#ifdef __EMSCRIPTEN__
    feedBackground();
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          engine::quit();
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
          break;
        case SDL_SENSORUPDATE:
          if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(sensor_))
            input::feedAcceleration(Vec3{e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]} /
                                    SDL_STANDARD_GRAVITY);
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_RESIZED)
            resized |= updateSize();
#ifdef __EMSCRIPTEN__
          if (e.window.event == SDL_WINDOWEVENT_HIDDEN) backgroundPending = true;
#endif
          break;
        default:
          break;
      }
      // Keys, pointer, fingers, controllers and focus are the input area's.
      input::handleSdlEvent(e, height_, pixelScale());
    }
    return resized;
  }

  void present(GlDevice& gpu, RenderTexture screen) override {
    gpu.presentToDefault(screen, width_, height_);
    SDL_GL_SwapWindow(window_);
  }

 private:
  // Init and quit use the same mask because SDL counts the users of each subsystem.
  static constexpr Uint32 kSubsystems =
      SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

  // The new size is not read here; it arrives as a window event in pumpEvents.
  void toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }

  // Drawable pixels per window coordinate (above 1 on a high-density screen).
  Vec2 pixelScale() const {
    // A window 1280 wide with 2560 drawable pixels gives 2. The max guards the division against a
    // window size of 0.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {static_cast<float>(width_) / static_cast<float>(std::max(ww, 1)),
            static_cast<float>(height_) / static_cast<float>(std::max(wh, 1))};
  }

  bool updateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Keeps both sides at 1 or more, so a window with no drawable area does not pass on a zero
    // size.
    w = std::max(w, 1);
    h = std::max(h, 1);
    bool changed = w != width_ || h != height_;
    width_ = w;
    height_ = h;
    return changed;
  }

  bool inited_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SDL_Sensor* sensor_ = nullptr;
  bool fullscreen_ = false;
  int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const RenderConfig& config, std::string& error) {
  auto b = std::make_unique<WindowBackend>();
  if (!b->init(config, error)) return nullptr;
  return b;
}

#ifdef __EMSCRIPTEN__
// A headless run in a page (a scenario, a screenshot) draws on the canvas at the
// size it asked for, with the fixed frame time of every headless run.
std::unique_ptr<Backend> makeHeadlessBackend(int width, int height, std::string& error) {
  RenderConfig cfg;
  cfg.width = width;
  cfg.height = height;
  cfg.vsync = false;
  auto b = std::make_unique<WindowBackend>();
  if (!b->init(cfg, error, true)) return nullptr;
  return b;
}
#endif

}  // namespace sb::render

#ifdef __EMSCRIPTEN__
// The page's back button and its leaving the screen (see app/web/seabed.html).
extern "C" EMSCRIPTEN_KEEPALIVE void seabed_background() {
  sb::render::backgroundPending = true;
}
#endif
