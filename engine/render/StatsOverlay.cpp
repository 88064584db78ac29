// The frame-statistics box (F3): what the last frame cost and how it was drawn.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/render/Draw2D.h"
#include "engine/render/RenderCore.h"

namespace sb::render {
namespace {

std::string thousands(int64_t n) {
  char b[32];
  if (n >= 10000)
    std::snprintf(b, sizeof b, "%.1fk", static_cast<double>(n) / 1000);
  else
    std::snprintf(b, sizeof b, "%lld", static_cast<long long>(n));
  return b;
}

std::string line(const char* what, int draws, int64_t triangles) {
  return std::string(what) + "  " + std::to_string(draws) + " draws, " + thousands(triangles) +
         " triangles";
}

}  // namespace

void setStatsOverlay(bool on) {
  if (RenderCore* c = core()) c->statsShown = on;
}

bool statsOverlay() {
  const RenderCore* c = core();
  return c && c->statsShown;
}

void submitStatsOverlay(const RenderCore& c) {
  const FrameStats& s = c.stats;
  char head[96];
  const double fps = c.scaling.frameMs > 0 ? 1000 / c.scaling.frameMs : 0;
  std::snprintf(head, sizeof head, "%.1f ms  %.0f fps", c.scaling.frameMs, fps);
  std::string text = head;
  char scale[96];
  if (c.dynamic.targetFps > 0)
    std::snprintf(scale, sizeof scale, "render scale %.2f (holding %.0f fps)", c.scaling.scale,
                  c.dynamic.targetFps);
  else
    std::snprintf(scale, sizeof scale, "render scale %.2f", c.scaling.scale);
  text += std::string("\n") + scale;
  text += "\n" + line("3D", s.drawCalls, s.triangles);
  text += "\n" + line("UI", s.uiDrawCalls, s.uiTriangles);
  for (const CameraStats& cam : s.cameras)
    text += "\n  " + line(cam.name.c_str(), cam.drawCalls, cam.triangles);
  // Sized for the screen: readable on a phone held upright and on a wide window.
  const float size = std::max(11.0f, std::min(static_cast<float>(c.height) / 45, 18.0f));
  const Vec2 extent = measureText(text, size);
  const float pad = size * 0.5f;
  const Rect box{pad, static_cast<float>(c.height) - extent.y - 3 * pad, extent.x + 2 * pad,
                 extent.y + 2 * pad};
  drawRect(box, Color(0, 0, 0, 0.62f));
  drawText({box.x + pad, box.y + pad, extent.x, extent.y}, text, size, Color(0.9f, 1, 0.9f, 1));
}

}  // namespace sb::render
