// The 2D overlay and the GUI boxes: recorded during the frame, drawn in the GUI
// pass over the screen image in submission order (GUI boxes after the rest).
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/RenderCore.h"

namespace sb::render {

namespace {

enum class Kind { Rect, Outline, Texture, Text };

constexpr int kLayerOverlay = 0, kLayerGuiBoxes = 1, kLayerOnTop = 2, kLayers = 3;
int& currentLayer() {
  static int layer = kLayerOverlay;
  return layer;
}

struct Command {
  Kind kind = Kind::Rect;
  Rect rect;
  Color color;
  TextureHandle texture;
  Vec4 uv;
  std::string text;
  float size = 0;
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Top;
  float thickness = 1;
  int layer = 0;  // kLayerOverlay, kLayerGuiBoxes or kLayerOnTop
};

struct OverlayList {
  std::vector<Command> commands;
  uint64_t frame = 0;
  uint64_t loads = 0;  // scenes::loadCount() when the list was started
};

// The list as it stands: a list from an earlier frame, from before a scene load or
// from before an engine reset (frame numbers start again) is stale and read as
// empty. The last frame's list stays readable until the next frame submits.
OverlayList& list(bool forWriting) {
  static OverlayList l;
  uint64_t now = time::frameCount();
  // Reading tolerates an older frame and writing does not: commands of frame 41 can still be
  // counted in frame 42 until a submit, clearOverlay() or drawOverlay() starts the new list.
  bool stale = l.loads != scenes::loadCount() || l.frame > now || (forWriting && l.frame != now);
  if (stale) {
    l.commands.clear();
    l.frame = now;
    l.loads = scenes::loadCount();
  }
  return l;
}

void submit(Command c) {
  if (currentLayer() == kLayerOnTop) c.layer = kLayerOnTop;
  list(true).commands.push_back(std::move(c));
}

// Two clockwise triangles without indices. The uv holds the bottom left corner in xy and the top
// right in zw, with y pointing up.
void quad(std::vector<Vertex>& v, Rect r, Vec4 uv, Color c) {
  const Vec3 n{0, 0, -1};
  Vertex bl{{r.x, r.y, 0}, n, {uv.x, uv.y}, c};
  Vertex tl{{r.x, r.y + r.h, 0}, n, {uv.x, uv.w}, c};
  Vertex tr{{r.x + r.w, r.y + r.h, 0}, n, {uv.z, uv.w}, c};
  Vertex br{{r.x + r.w, r.y, 0}, n, {uv.z, uv.y}, c};
  v.insert(v.end(), {bl, tl, tr, bl, tr, br});
}

// Created on first use and kept. A failed or destroyed material is tried again on the next call.
Material uiMaterial() {
  static Material m;
  if (!m.valid()) m = Material::create("UI", "overlay");
  return m;
}

}  // namespace

OnTop::OnTop() {
  currentLayer() = kLayerOnTop;
}
OnTop::~OnTop() {
  currentLayer() = kLayerOverlay;
}

void drawRect(Rect r, Color c) {
  submit({.kind = Kind::Rect, .rect = r, .color = c});
}

void drawRectOutline(Rect r, Color c, float thickness) {
  // A negative thickness counts as zero.
  submit({.kind = Kind::Outline, .rect = r, .color = c, .thickness = std::max(thickness, 0.0f)});
}

void drawTexture(Rect r, TextureHandle tex, Color tint, Vec4 uv) {
  submit({.kind = Kind::Texture, .rect = r, .color = tint, .texture = tex, .uv = uv});
}

void drawText(Rect r, const std::string& text, float sizePx, Color c, HAlign h, VAlign v) {
  submit({.kind = Kind::Text, .rect = r, .color = c, .text = text, .size = sizePx, .h = h, .v = v});
}

Vec2 measureText(const std::string& text, float sizePx) {
  return Font::get().measure(text, sizePx);
}

// Counts commands, not calls: one guiBox() adds three.
int overlayCommandCount() {
  return static_cast<int>(list(false).commands.size());
}

// A text counts once however often the fragment occurs in it, and an empty fragment matches every
// text.
int overlayTextCount(const std::string& fragment) {
  int n = 0;
  for (auto& c : list(false).commands)
    if (c.kind == Kind::Text && c.text.find(fragment) != std::string::npos) ++n;
  return n;
}

// GUI rectangles measure y down from the top, the overlay up from the bottom. On a 600 pixel high
// screen, y = 10 with height 50 becomes 600 - 10 - 50 = 540.
Rect toOverlayRect(GuiRect r) {
  return {r.x, static_cast<float>(screenHeight()) - r.y - r.h, r.w, r.h};
}

void guiBox(GuiRect g, const std::string& text) {
  Rect r = toOverlayRect(g);
  submit({.kind = Kind::Rect,
          .rect = r,
          .color = {0.08f, 0.08f, 0.08f, 0.72f},
          .layer = kLayerGuiBoxes});
  submit({.kind = Kind::Outline,
          .rect = r,
          .color = {0.45f, 0.45f, 0.45f, 0.85f},
          .thickness = 1,
          .layer = kLayerGuiBoxes});
  Rect inner{r.x + 4, r.y + 4, r.w - 8, r.h - 8};
  submit({.kind = Kind::Text,
          .rect = inner,
          .color = {0.92f, 0.92f, 0.92f, 1},
          .text = text,
          .size = 14,
          .h = HAlign::Center,
          .v = VAlign::Top,
          .layer = kLayerGuiBoxes});
}

void clearOverlay() {
  list(true).commands.clear();
}

void drawOverlay(GlDevice& gpu, int width, int height) {
  OverlayList& l = list(true);  // nothing submitted this frame: nothing to draw
  if (l.commands.empty()) return;
  Material mat = uiMaterial();
  if (!mat.valid()) return;
  DrawContext ctx;
  ctx.proj = Mat4::ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  Font& font = Font::get();
  std::vector<Vertex> verts;
  TextureHandle batchTex;
  auto flush = [&] {
    if (verts.empty()) return;
    ctx.mainTexOverride = batchTex;
    gpu.drawVertices(verts, mat, 0, ctx, false);
    verts.clear();
  };
  auto use = [&](TextureHandle t) {
    if (!(t == batchTex)) flush();
    batchTex = t;
  };
  const Vec4 full{0, 0, 1, 1};
  for (int layer = 0; layer < kLayers; ++layer)
    for (const Command& c : l.commands) {
      if (c.layer != layer) continue;
      switch (c.kind) {
        case Kind::Rect:
          use(whiteTexture());
          quad(verts, c.rect, full, c.color);
          break;
        case Kind::Outline: {
          use(whiteTexture());
          float t = std::min({c.thickness, c.rect.w * 0.5f, c.rect.h * 0.5f});
          Rect r = c.rect;
          quad(verts, {r.x, r.y, r.w, t}, full, c.color);
          quad(verts, {r.x, r.y + r.h - t, r.w, t}, full, c.color);
          quad(verts, {r.x, r.y + t, t, r.h - 2 * t}, full, c.color);
          quad(verts, {r.x + r.w - t, r.y + t, t, r.h - 2 * t}, full, c.color);
          break;
        }
        case Kind::Texture:
          if (!textureAlive(c.texture)) break;  // stale handles draw nothing
          use(c.texture);
          quad(verts, c.rect, c.uv, c.color);
          break;
        case Kind::Text: {
          std::vector<GlyphQuad> glyphs;
          font.layout(c.text, c.size, c.rect, c.h, c.v, glyphs);
          if (glyphs.empty()) break;
          use(font.atlas());
          for (auto& q : glyphs) quad(verts, q.rect, q.uv, c.color);
          break;
        }
      }
    }
  flush();
}

}  // namespace sb::render
