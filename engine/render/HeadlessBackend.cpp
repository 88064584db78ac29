// EGL without a window: Mesa's surfaceless platform first, then the default
// display with a tiny pbuffer. The frame is drawn into the screen render texture;
// nothing is shown. The web build has no EGL display of its own: its headless runs
// draw on the page's canvas (WindowBackend.cpp).
#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

#include "engine/render/Backend.h"
#include "engine/render/DriverPin.h"
#include "engine/render/GlDevice.h"

namespace sb::render {

namespace {

// Owns one EGL display, context and surface. The object is usable only after init has returned
// true; until then the handles hold EGL's "none" values, which the teardown code tests before
// destroying anything.
class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int w, int h) : width_(w), height_(h) {}
  ~HeadlessBackend() override {
    // A failed open has already run close, which resets the display, so nothing is torn down
    // twice.
    if (display_ == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context or surface that is still current, so both are unbound
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    eglTerminate(display_);
  }

  bool init(std::string& error) {
    // The same pixels on every machine: Mesa's software rasteriser unless the
    // caller asked for something else.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The snapshot must come before open, because the libraries to pin are those that appear while
    // EGL starts up. Pinning also runs when open fails.
    const auto before = detail::loadedLibraries();
    bool ok = open(error);
    detail::pinLibrariesSince(before);
    return ok;
  }

  bool open(std::string& error) {
    // This is an extension entry point, so it is looked up at run time; null skips straight to the
    // default display.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    std::string why;
    if (getPlatformDisplay) {
      display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (display_ != EGL_NO_DISPLAY && start(false, why)) return true;
      // Drops whatever start had made before failing, so the second attempt begins with empty
      // handles.
      close();
    }
    display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display_ != EGL_NO_DISPLAY && start(true, why)) return true;
    close();
    // The reason is the last one recorded: a failure on the default display overwrites the
    // surfaceless one.
    error = "no headless GL ES 3.0 context (" + why + ")";
    return false;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  void makeCurrent() override { eglMakeCurrent(display_, surface_, surface_, context_); }
  void present(GlDevice& gpu, RenderTexture) override { gpu.finish(); }

 private:
  // Returns false at the first step that fails, with the reason in why. Handles made by then stay
  // set, and open calls close to free them.
  bool start(bool pbuffer, std::string& why) {
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) return why = "eglInitialize failed", false;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return why = "no GL ES API", false;
    // EGL asks for window support when the surface type is left out, so the surfaceless case
    // passes 0 to demand none.
    const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                            pbuffer ? EGL_PBUFFER_BIT : 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the separate check of count.
    if (!eglChooseConfig(display_, attrs, &config, 1, &count) || count < 1)
      return why = "no GL ES 3 config", false;
    const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                               EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, ctxAttrs);
    if (context_ == EGL_NO_CONTEXT) return why = "eglCreateContext failed", false;
    if (pbuffer) {
      const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
      surface_ = eglCreatePbufferSurface(display_, config, pb);
      if (surface_ == EGL_NO_SURFACE) return why = "no pbuffer", false;
    }
    // Without a pbuffer, surface_ is still EGL_NO_SURFACE here, so the context is bound with no
    // surface at all.
    if (!eglMakeCurrent(display_, surface_, surface_, context_))
      return why = "eglMakeCurrent failed", false;
    return true;
  }
  void close() {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    eglTerminate(display_);
    display_ = EGL_NO_DISPLAY;
    context_ = EGL_NO_CONTEXT;
    surface_ = EGL_NO_SURFACE;
  }

  int width_, height_;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(int width, int height, std::string& error) {
  auto b = std::make_unique<HeadlessBackend>(width, height);
  if (!b->init(error)) return nullptr;
  return b;
}

}  // namespace sb::render
#endif
