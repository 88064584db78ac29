// Internal: the state of the renderer that is running (one at a time).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Backend.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Render.h"

namespace sb::render {

// The smoothed frame time and the render scale it has led to.
struct ScaleState {
  double frameMs = 0;  // 0 until a frame has been timed
  float scale = 1;
  int framesSinceChange = 0;
};
// Takes in one frame of `ms` milliseconds and moves the scale as the target asks
// (RenderScale.cpp; the target off leaves the scale alone).
void stepRenderScale(ScaleState& s, double ms, const DynamicResolution& d);

struct RenderCore {
  RenderConfig config;
  std::unique_ptr<Backend> backend;  // null: no context, nothing is drawn
  std::unique_ptr<GlDevice> gpu;
  RenderTexture screen;  // the frame is drawn here, then shown
  int width = 0, height = 0;
  FrameStats stats;
  bool timing = false;
  bool statsShown = false;
  // Frame timing and the render scale that follows it (RenderScale.cpp).
  double lastFrameStart = -1;  // seconds on the steady clock
  DynamicResolution dynamic;
  ScaleState scaling;
  bool invertCulling = false;

  ~RenderCore();
  // Makes (or remakes, after a resize) the screen image.
  void resize(int w, int h);
};

// The running renderer, or null.
RenderCore* core();
// Its GL device, or null when nothing can be drawn.
GlDevice* gpu();
// Starts a renderer (replacing one that runs); returns its token.
uint64_t startCore(const RenderConfig& cfg);
// Stops the renderer if it is still the one started with token.
void stopCore(uint64_t token);

// The screen image (none without a renderer).
RenderTexture screenTarget();

// At the start of each frame: takes its time and moves the render scale.
void beginFrameTiming(RenderCore& c);
// Puts the statistics box into this frame's overlay.
void submitStatsOverlay(const RenderCore& c);

// Empties the overlay list (a new frame or a new renderer begins).
void clearOverlay();
// Draws the 2D overlay and GUI boxes of this frame into the bound screen image.
void drawOverlay(GlDevice& gpu, int width, int height);

// The frame and camera drawing (FrameRenderer.cpp).
struct DrawItem;
class FrameRenderer {
 public:
  static void renderFrame();
  static void renderCamera(Camera& cam);
  static bool rendering();
  static Ref<Camera> current();

 private:
  // The steps of renderCamera that read the renderers' own state.
  // Batched renderers are passed by plain pointer: alive while the frame draws.
  static std::vector<std::shared_ptr<Renderer>> visibleTo(const Camera& cam, const Mat4& viewProj,
                                                          std::vector<Renderer*>& batched);
  static std::vector<DrawItem> sortedItems(const std::vector<std::shared_ptr<Renderer>>& drawn,
                                           const Mat4& view, size_t& opaqueCount);
  static void markVisible(const std::vector<std::shared_ptr<Renderer>>& drawn);
  static void drawBatches(GlDevice& g, const Camera& cam, const Mat4& viewProj,
                          const DrawContext& base, const std::vector<Ref<Light>>& lights,
                          const std::vector<Renderer*>& batched);
  static void drawPasses(Camera& cam, const Mat4& view, const Mat4& proj,
                         const std::vector<std::shared_ptr<Renderer>>& drawn,
                         const std::vector<Renderer*>& batched);
};

}  // namespace sb::render
