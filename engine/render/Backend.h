// Internal: where the GL context comes from and where finished frames go. Two
// backends keep this contract: headless (EGL, no window) and the SDL2 window.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Render.h"

namespace sb::render {

class GlDevice;

class Backend {
 public:
  virtual ~Backend() = default;
  // The drawable size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void makeCurrent() = 0;
  // Reads pending events into sb::input; true when the drawable size changed.
  virtual bool pumpEvents() { return false; }
  // Shows the finished screen image (headless: nothing to show).
  virtual void present(GlDevice& gpu, RenderTexture screen) = 0;
};

// Null and a reason when no context can be made.
std::unique_ptr<Backend> makeHeadlessBackend(int width, int height, std::string& error);
std::unique_ptr<Backend> makeWindowBackend(const RenderConfig& config, std::string& error);

}  // namespace sb::render
