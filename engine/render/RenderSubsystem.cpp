// The render subsystem, the running renderer's state and the frame-level calls
// (settings, blits, read-back, screenshots).
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <regex>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderCore.h"

namespace sb::render {

namespace {

// Never destroyed, like the store: the engine may drop its subsystems at exit.
std::unique_ptr<RenderCore>& coreSlot() {
  static auto* slot = new std::unique_ptr<RenderCore>();
  return *slot;
}
// Number of the latest renderer start. A subsystem whose token differs has been replaced and must
// not touch the running core.
uint64_t gToken = 0;
RenderSettings gSettings;
// This flag and gTiming live outside the core so that a value set while no renderer runs, or
// before a restart, reaches the next one in startCore.
bool gInvertCulling = false;
bool gTiming = false;

class RenderSubsystem : public Subsystem {
 public:
  explicit RenderSubsystem(const RenderConfig& cfg) : token_(startCore(cfg)) {}
  ~RenderSubsystem() override { stopCore(token_); }
  const char* name() const override { return "render"; }
  int order() const override { return 1000; }

  void beginFrame() override {
    if (!mine()) return;
    clearOverlay();
    beginFrameTiming(*coreSlot());
  }
  void render() override {
    if (!mine() || coreSlot()->config.simulateOnly) return;
    FrameRenderer::renderFrame();
  }
  void gui() override {
    if (!mine()) return;
    RenderCore& c = *coreSlot();
    if (c.gpu && c.gpu->bindTarget(c.screen)) {
      c.gpu->setInvertCulling(false);
      if (c.statsShown) submitStatsOverlay(c);
      const int calls = c.gpu->drawCalls();
      const int64_t triangles = c.gpu->triangles();
      drawOverlay(*c.gpu, c.width, c.height);
      c.stats.uiDrawCalls = c.gpu->drawCalls() - calls;
      c.stats.uiTriangles = c.gpu->triangles() - triangles;
      c.backend->present(*c.gpu, c.screen);
    }
  }
  void endFrame() override {
    if (mine()) ageTemporaryPool();
  }
  // A new scene (or a reset engine) starts with the default settings, normal face
  // culling and an empty overlay.
  void sceneUnloaded() override {
    resetSettings();
    setInvertCulling(false);
    clearOverlay();
  }

 private:
  bool mine() const { return coreSlot() && gToken == token_; }
  uint64_t token_;
};

class WindowEventSubsystem : public Subsystem {
 public:
  const char* name() const override { return "window events"; }
  int order() const override { return -200; }
  void beginFrame() override {
    RenderCore* c = core();
    if (!c || !c->backend) return;
    // A true result means the size has to be read again; the screen image is remade to match
    // before this frame's render phase.
    if (c->backend->pumpEvents()) c->resize(c->backend->width(), c->backend->height());
  }
};

}  // namespace

// ---- The running renderer ----

RenderCore::~RenderCore() {
  // The hook holds a raw pointer to the device, so it is detached before the device goes.
  // Resources released after this no longer reach it.
  store().onRelease = nullptr;
  if (backend) backend->makeCurrent();
  screen.destroy();
  gpu.reset();  // GL objects go while the context is still current
  backend.reset();
}

void RenderCore::resize(int w, int h) {
  // At least 1 pixel each way, so a backend reporting 0 still gets a usable image and later
  // divisions by the size hold.
  width = std::max(w, 1);
  height = std::max(h, 1);
  input::setScreenSize({static_cast<float>(width), static_cast<float>(height)});
  screen.destroy();
  screen = RenderTexture::create({.width = width,
                                  .height = height,
                                  .depthBits = 24,
                                  .name = "screen",
                                  .samples = std::max(config.msaa, 1)});
}

RenderCore* core() {
  return coreSlot().get();
}
GlDevice* gpu() {
  return coreSlot() ? coreSlot()->gpu.get() : nullptr;
}

uint64_t startCore(const RenderConfig& cfg) {
  // The old core must go before the new one is built: its destructor clears store().onRelease and
  // would otherwise wipe the hook installed below.
  coreSlot().reset();
  auto c = std::make_unique<RenderCore>();
  c->config = cfg;
  std::string error = "drawing switched off";
  if (cfg.simulateOnly) {
    c->config.draw = false;
    logLine("render: simulation only (--no-render): nothing is drawn");
  }
  const bool draw = c->config.draw;
  if (draw && !cfg.headless) {
    c->backend = makeWindowBackend(cfg, error);
    if (!c->backend) logLine("render: no window (" + error + "); drawing without one");
  }
  // Second choice after a failed window, first choice when headless. If this fails too, the core
  // still runs with a size and a screen handle but no gpu, which the drawing calls check for.
  if (draw && !c->backend) c->backend = makeHeadlessBackend(cfg.width, cfg.height, error);
  if (c->backend) {
    c->gpu = std::make_unique<GlDevice>();
    GlDevice* g = c->gpu.get();
    store().onRelease = [g](ResourceKind k, uint32_t i) { g->release(k, i); };
    c->resize(c->backend->width(), c->backend->height());
  } else if (draw) {
    logLine("render: " + error + "; running without drawing");
    c->resize(cfg.width, cfg.height);
  } else {
    c->resize(cfg.width, cfg.height);
  }
  c->timing = gTiming;
  c->invertCulling = gInvertCulling;
  coreSlot() = std::move(c);
  clearOverlay();
  // Raising the number disowns whichever subsystem started the previous core. The first token is
  // 1, so 0 never matches a started renderer.
  return ++gToken;
}

void stopCore(uint64_t token) {
  // An outdated token does nothing, so destroying a replaced subsystem late leaves its successor
  // running.
  if (coreSlot() && token == gToken) coreSlot().reset();
}

RenderTexture screenTarget() {
  return coreSlot() ? coreSlot()->screen : RenderTexture();
}

// ---- Public calls ----

std::shared_ptr<Subsystem> makeRenderSubsystem(const RenderConfig& config) {
  return std::make_shared<RenderSubsystem>(config);
}

std::shared_ptr<Subsystem> makeWindowEventSubsystem() {
  return std::make_shared<WindowEventSubsystem>();
}

std::shared_ptr<Subsystem> addRenderSubsystems(const RenderConfig& config) {
  auto r = engine::addSubsystem(makeRenderSubsystem(config));
  engine::addSubsystem(makeWindowEventSubsystem());
  return r;
}

std::optional<std::pair<int, int>> parseSize(const std::string& text) {
  static const std::regex re(R"(^(\d{1,5})x(\d{1,5})$)");
  std::smatch m;
  // Five digits at most keep stoi from overflowing. "8x720" matches the pattern but fails the
  // range and ends at the log line below, like text that doesn't match.
  if (std::regex_match(text, m, re)) {
    int w = std::stoi(m[1]), h = std::stoi(m[2]);
    if (w >= 16 && h >= 16 && w <= 8192 && h <= 8192) return std::make_pair(w, h);
  }
  logLine("render: size '" + text + "' is not WIDTHxHEIGHT (16..8192), e.g. 1280x720");
  return std::nullopt;
}

RenderSettings& settings() {
  return gSettings;
}
void resetSettings() {
  gSettings = RenderSettings{};
}

namespace {
// A reset engine draws with the default settings, normal face culling and an
// empty overlay, and gathers its batches afresh; the renderer itself (and what
// it keeps for its frames) goes with its subsystem.
void resetRender() {
  resetSettings();
  setInvertCulling(false);
  gTiming = false;
  clearOverlay();
}
}  // namespace
SB_AREA_RESET(render, resetRender);

void setInvertCulling(bool on) {
  // Three places are kept in step: the global for invertCulling() and the next start, the core for
  // its drawing, and the device for draws from now on.
  gInvertCulling = on;
  if (coreSlot()) coreSlot()->invertCulling = on;
  if (GlDevice* g = gpu()) g->setInvertCulling(on);
}
bool invertCulling() {
  return gInvertCulling;
}

void blit(TextureHandle src, RenderTexture dst, Material material, int pass) {
  // Only a material passed in is checked; without one, pass goes unchecked to the plain copy
  // material.
  if (material.valid() && (pass < 0 || pass >= material.shader().passCount())) {
    logLine("render: material '" + material.name() + "' has no pass " + std::to_string(pass));
    return;
  }
  GlDevice* g = gpu();
  if (!g) return;
  RenderTexture target = dst.valid() ? dst : screenTarget();
  static Material copyMat;
  // Made on first use and again whenever the handle has gone invalid.
  if (!copyMat.valid()) copyMat = Material::create("Blit", "copy");
  Material mat = material.valid() ? material : copyMat;
  if (!mat.valid()) return;
  // Reading and writing one image at once is undefined in GL: go through a copy.
  RenderTexture staging;
  if (TextureData* td = textureData(src); td && td->owner == target) {
    staging = RenderTexture::getTemporary(target.width(), target.height(), 0);
    // Recurses once at most: the staging image is a different target from the one src belongs to,
    // so the inner call takes the direct path.
    blit(src, staging, {}, 0);
    src = staging.texture();
  }
  // A blit may come in the middle of other drawing, for example from a draw hook, so the caller's
  // target is put back even when binding ours fails.
  auto saved = g->binding();
  if (g->bindTarget(target)) {
    DrawContext ctx;
    // A source that is none reads as plain white instead of whatever texture was bound before.
    ctx.mainTexOverride = src.valid() ? src : whiteTexture();
    g->fullScreen(mat, pass, ctx);
  }
  g->restore(saved);
  if (staging.valid()) RenderTexture::releaseTemporary(staging);
}

void blit(RenderTexture src, RenderTexture dst, Material material, int pass) {
  blit(src.valid() ? src.texture() : TextureHandle{}, dst, material, pass);
}

bool available() {
  return gpu() != nullptr;
}
bool simulateOnly() {
  return coreSlot() && coreSlot()->config.simulateOnly;
}
std::string rendererName() {
  return gpu() ? gpu()->rendererName() : "";
}

int screenWidth() {
  // Without a renderer the size last given to input counts, and 1280 (720 for the height) if that
  // is below one pixel.
  if (coreSlot()) return coreSlot()->width;
  float w = input::screenSize().x;
  return w >= 1 ? static_cast<int>(w) : 1280;
}
int screenHeight() {
  if (coreSlot()) return coreSlot()->height;
  float h = input::screenSize().y;
  return h >= 1 ? static_cast<int>(h) : 720;
}

void resizeScreen(int width, int height) {
  if (width < 16 || height < 16 || width > 8192 || height > 8192) return;
  // An unchanged size is skipped, which keeps the current image and its contents.
  if (RenderCore* c = core(); c && (c->width != width || c->height != height)) {
    // The resize destroys and recreates GL images, which needs this renderer's context to be
    // current.
    if (c->backend) c->backend->makeCurrent();
    c->resize(width, height);
  }
}

Image readImage(RenderTexture rt) {
  GlDevice* g = gpu();
  return g && rt.valid() ? g->read(rt) : Image{};
}
Image readImage() {
  return readImage(screenTarget());
}

Color readPixel(int x, int y) {
  GlDevice* g = gpu();
  if (!g) return Color::clear();
  // Reads back the whole screen image for one pixel; to sample many, call readImage once and index
  // that.
  return readImage().pixel(x, y);
}

bool screenshot(const std::filesystem::path& file) {
  if (simulateOnly()) {
    logLine("render: screenshot " + file.string() + " refused: nothing is drawn with --no-render");
    return false;
  }
  Image img = readImage();
  if (img.empty()) {
    logLine("render: screenshot " + file.string() + " not written: nothing is drawn");
    return false;
  }
  std::error_code ec;
  // A failure here is not reported by itself: the folder is then missing and the write below fails
  // and logs.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the screen is opaque
  stbi_flip_vertically_on_write(1);                                   // PNG rows run top to bottom
  if (!stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.rgba.data(),
                      img.width * 4)) {
    logLine("render: screenshot " + file.string() + " could not be written");
    return false;
  }
  return true;
}

const FrameStats& lastFrameStats() {
  // Gives callers something to refer to when no renderer runs. Otherwise the reference points into
  // the core and dies with it, so don't keep it across a restart.
  static const FrameStats none;
  return coreSlot() ? coreSlot()->stats : none;
}

void setTiming(bool on) {
  gTiming = on;
  if (coreSlot()) coreSlot()->timing = on;
}

}  // namespace sb::render
