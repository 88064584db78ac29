// The SDL2 window with an OpenGL ES 3.0 context. Its events go to sb::input.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Backend.h"
#include "engine/render/GlDevice.h"

namespace sb::render {

namespace {

// SDL's key names lowercased are the input names ("Left Shift" -> "left shift").
std::string keyName(SDL_Keycode k) {
  std::string n = SDL_GetKeyName(k);
  std::transform(n.begin(), n.end(), n.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return n;
}

int mouseButton(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

class WindowBackend : public Backend {
 public:
  ~WindowBackend() override {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    if (sensor_) SDL_SensorClose(sensor_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (inited_) SDL_QuitSubSystem(kSubsystems);
  }

  bool init(const RenderConfig& cfg, std::string& error) {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) return error = SDL_GetError(), false;
    inited_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn offscreen
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               cfg.width, cfg.height, flags);
    if (!window_) return error = SDL_GetError(), false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return error = SDL_GetError(), false;
    SDL_GL_MakeCurrent(window_, context_);
    if (SDL_GL_SetSwapInterval(cfg.vsync ? 1 : 0) != 0 && cfg.vsync)
      logLine("render: vsync is not available");
    fullscreen_ = cfg.fullscreen;
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        sensor_ = SDL_SensorOpen(i);
        break;
      }
    updateSize();
    return true;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  void makeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }

  bool pumpEvents() override {
    bool resized = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          engine::quit();
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (e.key.repeat) break;
          if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) toggleFullscreen();
          input::feedKey(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
          break;
        case SDL_MOUSEMOTION:
          input::feedMousePosition(toPixels(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (int b = mouseButton(e.button.button); b >= 0) {
            input::feedMousePosition(toPixels(e.button.x, e.button.y));
            input::feedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
          }
          break;
        case SDL_MOUSEWHEEL:
          input::feedMouseWheel(e.wheel.preciseY);
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          auto phase = e.type == SDL_FINGERDOWN ? input::TouchPhase::Began
                       : e.type == SDL_FINGERUP ? input::TouchPhase::Ended
                                                : input::TouchPhase::Moved;
          // Finger positions are 0..1 from the top left.
          Vec2 px{e.tfinger.x * static_cast<float>(width_),
                  (1.0f - e.tfinger.y) * static_cast<float>(height_)};
          input::feedTouch(static_cast<int>(e.tfinger.fingerId), phase, px);
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
          }
          break;
        case SDL_CONTROLLERAXISMOTION: {
          float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
          // Sticks report y down; the input state has up positive.
          bool isY = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ||
                     e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY;
          input::feedControllerAxis(e.caxis.axis, isY ? -v : v);
          break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          input::feedControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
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
          break;
        default:
          break;
      }
    }
    return resized;
  }

  void present(GlDevice& gpu, RenderTexture screen) override {
    gpu.presentToDefault(screen, width_, height_);
    SDL_GL_SwapWindow(window_);
  }

 private:
  static constexpr Uint32 kSubsystems =
      SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

  void toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }

  // Window coordinates (top-left origin) to drawable pixels with y up.
  Vec2 toPixels(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = static_cast<float>(width_) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(height_) / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
  }

  bool updateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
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
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  bool fullscreen_ = false;
  int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const RenderConfig& config, std::string& error) {
  auto b = std::make_unique<WindowBackend>();
  if (!b->init(config, error)) return nullptr;
  return b;
}

}  // namespace sb::render
