// The renderer: one include for cameras, meshes, materials, lights, projectors,
// particles, render textures, the global settings, the hooks, screenshots and
// the subsystem that draws every frame.
//
// Two backends: a window (SDL2 with an OpenGL ES 3.0 context; resizable, F11
// toggles fullscreen) and headless (EGL surfaceless on Mesa). Both draw the
// frame into an offscreen screen image first; the window then shows it. When no
// GL context can be made the renderer logs one line and carries on without
// drawing: cameras, hooks and image effects still run, so the game behaves the
// same, and readPixel/screenshot report failure.
//
// Frame (render subsystem, render phase): the screen is cleared to black, then
// every enabled camera by depth draws, then the cameras asked to render once.
// One camera's drawing:
//   1. the renderers it will draw (active, enabled, layer in its culling mask,
//      bounds inside its view) are gathered;
//   2. the draw hook (DrawHook::onWillDraw) of every component on those
//      renderers' objects runs, once per object, with Camera::current() = it;
//   3. the target is cleared by its clear mode, opaque renderers draw (render
//      queue, then front to back), projectors draw on them, then transparent
//      ones (back to front);
//   4. when components on the camera's object are image effects, the camera drew
//      into a temporary image instead (starting from a copy of its target when it
//      clears only depth or nothing), and each effect in component order gets
//      (source, destination): the first the drawn image, the last the camera's
//      real target.
// GUI phase (after the components' onGui): the 2D overlay (Draw2D.h), then the
// GUI boxes, on top of the screen image; then the frame is shown.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"

namespace sb::render {

// ---- Hooks: components multiply-inherit these ----

// On an object with a renderer: runs just before a camera draws it, once per
// camera and frame (Camera::current() is that camera). It may change materials
// and render other cameras (renderOnce), e.g. a mirror.
class DrawHook {
 public:
  virtual ~DrawHook() = default;
  virtual void onWillDraw(Camera& cam) = 0;
};

// On a camera's object: gets the camera's drawn image (src) and must fill dst
// (e.g. blit(src, dst, material, pass)). Effects chain in component order.
class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void onAfterImage(RenderTexture src, RenderTexture dst) = 0;
};

// ---- Global settings ----

struct RenderSettings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;  // exponential squared: factor exp(-(density * distance)^2)
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};
  Material skybox;  // for cameras that clear to the skybox without their own
};
// The settings in force; scenes set them when they are built. They go back to the
// defaults when a scene is unloaded.
RenderSettings& settings();
void resetSettings();

// Mirror passes: swaps which faces count as front while set. A draw hook that
// leaves it changed has it put back when the hook returns (or fails), and a scene
// load turns it off.
void setInvertCulling(bool on);
bool invertCulling();

// Full-screen copy of src into dst through the material's pass (none material: a
// plain copy). The material's "_MainTex" is src; "_MainTex_TexelSize" is
// (1/w, 1/h, w, h) of src. dst none: the screen image.
void blit(RenderTexture src, RenderTexture dst, Material material = {}, int pass = 0);
// The same from a texture.
void blit(TextureHandle src, RenderTexture dst, Material material = {}, int pass = 0);

// ---- The immediate-mode GUI ----

// Top-left origin, y down, pixels: the immediate-mode GUI's coordinates.
struct GuiRect {
  float x = 0, y = 0, w = 0, h = 0;
};
// A box with a dark translucent face and its text, centred at the top, lines
// split on '\n'. Call it from onGui; it is drawn this frame over the overlay.
void guiBox(GuiRect r, const std::string& text);
// GUI coordinates to the overlay's (bottom-left origin).
Rect toOverlayRect(GuiRect r);

// ---- The subsystem ----

struct RenderConfig {
  bool headless = true;
  int width = 1280;  // pixels
  int height = 720;
  bool vsync = true;  // window only
  // Samples per pixel of the screen image: 4 smooths every edge where the device
  // offers multisampling; 1 switches it off (--no-msaa).
  int msaa = 4;
  std::string title = "Seabed";
  bool fullscreen = false;  // window only; F11 toggles
  // false: make no GL context at all (game tests that need no pixels); cameras,
  // hooks and image effects still run.
  bool draw = true;
  // true: simulation only (--no-render): no GL context, and the render phase runs
  // nothing at all (no cameras, no draw hooks, no image effects); screenshots are
  // refused with one log line.
  bool simulateOnly = false;
};

// The renderer (order 1000: renders and shows the frame after every other
// subsystem). One at a time; making a second replaces the first.
std::shared_ptr<Subsystem> makeRenderSubsystem(const RenderConfig& config);
// Pumps window events into sb::input in beginFrame (order -200, before input):
// keys, mouse (y flipped to bottom-left origin), wheel, touches, controllers,
// resize, F11 fullscreen, close -> sb::engine::quit(). Nothing when headless.
std::shared_ptr<Subsystem> makeWindowEventSubsystem();
// Adds both to the engine; returns the renderer.
std::shared_ptr<Subsystem> addRenderSubsystems(const RenderConfig& config);
// "1280x720" -> (1280, 720); anything else (or sizes outside 16..8192, the
// largest screen image a render texture holds) gives nothing and one log line.
std::optional<std::pair<int, int>> parseSize(const std::string& text);

// A GL context is up and drawing.
bool available();
// The renderer runs for simulation only (RenderConfig::simulateOnly).
bool simulateOnly();
// "llvmpipe (LLVM ...)" etc.; "" without a context.
std::string rendererName();
// The screen image size (the window's drawable, or the headless size).
int screenWidth();
int screenHeight();
// Remakes the screen image at this size (16..8192 each way), as a resized window
// does; a replayed run sets the size its window had.
void resizeScreen(int width, int height);

// The last frame shown (or the screen image as it is now). Origin bottom left.
// Without a context: clear and an empty image.
Color readPixel(int x, int y);
Image readImage();
// A render texture's current contents.
Image readImage(RenderTexture rt);
// Writes the last frame shown as PNG. False and one log line on failure.
bool screenshot(const std::filesystem::path& file);

struct CameraStats {
  std::string name;  // the camera's object
  int drawCalls = 0;
  int64_t triangles = 0;
  double milliseconds = 0;  // only measured with setTiming(true)
};
struct FrameStats {
  int drawCalls = 0;      // the cameras' (the 3D image, mirrors, effects)
  int64_t triangles = 0;  // the same
  int uiDrawCalls = 0;    // the GUI pass: widgets, text, the 2D overlay
  int64_t uiTriangles = 0;
  std::vector<CameraStats> cameras;  // in drawing order
  // Every draw of the frame, 3D and UI.
  int allDrawCalls() const { return drawCalls + uiDrawCalls; }
  int64_t allTriangles() const { return triangles + uiTriangles; }
};
// The last rendered frame's figures.
const FrameStats& lastFrameStats();
// Render resources alive now (made and not yet freed), with or without a context:
// what a long session must not pile up.
struct ResourceCounts {
  int meshes = 0, materials = 0, textures = 0, renderTextures = 0;
};
ResourceCounts liveResources();
// Waits for the GPU after each camera to time it (benchmarks only: it is slow).
void setTiming(bool on);

// The frame-statistics overlay (F3 in the game), off by default: the frame time,
// the draws and triangles of the 3D image and of the UI, each camera's, and the
// scale the 3D image is drawn at.
void setStatsOverlay(bool on);
bool statsOverlay();
// The wall time between the last frames, smoothed, in milliseconds (0 before the
// second frame): what the overlay shows and the render scale follows.
double frameMilliseconds();

// Dynamic resolution. The 3D image of the cameras that draw to the screen is drawn
// into an image of `renderScale()` times the screen's size and stretched onto it;
// the UI is drawn at full size over it. With a target frame rate set, the scale
// follows the smoothed frame time: down when frames take longer than the target,
// back up towards 1 when they take well under it, in small steps a few frames
// apart (so it does not pump), never below the floor.
struct DynamicResolution {
  float targetFps = 0;  // 0: off, the 3D image at full size
  float floor = 0.5f;   // the smallest scale, 0.25..1
};
void setDynamicResolution(DynamicResolution d);
DynamicResolution dynamicResolution();
// The scale the next frame's 3D image is drawn at (1 when off).
float renderScale();
// Holds the scale where it is told (0.25..1) and the target off (tests, tools).
void setRenderScale(float scale);

// Where asset files are: $SEABED_ASSETS, else the first folder holding the shaders
// of: `assets` next to the executable, the source tree the executable was built in
// (a folder above it with `CMakeLists.txt` and `assets`), the install prefix's
// `share/seabed/assets` (relative to the executable's `bin`), else ./assets.
// Found once and kept.
std::filesystem::path assetsDir();
// The same search from a given executable folder (tests).
std::filesystem::path findAssets(const std::filesystem::path& exeDir);

}  // namespace sb::render
