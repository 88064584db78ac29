/*
 * Paints the front end's pictures in code, pixel by pixel, and assembles screen widgets from them.
 * Each texture function keeps a static Cached entry that runs its painter on first use and again
 * if the texture has gone. The painters work from signed distances (negative inside a shape) with
 * y growing upwards, and turn the distance into a soft edge. The ScreenKit methods build on one
 * another: node makes a placed object, image, label and button add a component to it, and the
 * larger pieces such as modal and coinBadge combine those.
 */
#include "game/scenes/FrontendUi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace seabed::fe {
namespace {

using sb::clamp01;
using sb::Color;
using sb::Vec2;
using sb::render::Image;
using sb::render::TextureHandle;

// The edges may be given in falling order to get a falling ramp: smooth(1, 0.88, 0.94) has t =
// -0.06 / -0.12 = 0.5 and gives 0.5. Equal edges would divide by zero.
float smooth(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A small integer hash: the same pattern every run, without touching the game's
// random source.
float hash01(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  // The low 24 bits fit a float exactly, so the result covers 0 to 1 with both ends included.
  return static_cast<float>(n & 0xffffff) / static_cast<float>(0xffffff);
}

void put(Image& img, int x, int y, Color c) {
  // Four bytes per pixel, row after row. There is no bounds check, so x and y must lie inside the
  // image.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
  img.rgba[i + 0] = static_cast<uint8_t>(std::lround(clamp01(c.r) * 255));
  img.rgba[i + 1] = static_cast<uint8_t>(std::lround(clamp01(c.g) * 255));
  img.rgba[i + 2] = static_cast<uint8_t>(std::lround(clamp01(c.b) * 255));
  img.rgba[i + 3] = static_cast<uint8_t>(std::lround(clamp01(c.a) * 255));
}

Image paint(int w, int h, const std::function<Color(float x, float y)>& f) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w * h * 4), 0);
  // f is sampled at pixel centres, so the first pixel is asked for at (0.5, 0.5); the half-pixel
  // offsets in the painters' edge formulas rely on this.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      put(img, x, y, f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
  return img;
}

// Signed distance from p to a rounded rectangle centred at c with half size hs.
float roundedBox(Vec2 p, Vec2 c, Vec2 hs, float r) {
  // The box is shrunk by r, the distance to that inner box is taken, and r is subtracted again,
  // which rounds the corners. At the centre of the button texture qx = -73 and qy = -9, so the
  // result is -9 - 22 = -31, the distance to the nearest edge. r must not exceed the smaller half
  // size.
  float qx = std::fabs(p.x - c.x) - (hs.x - r), qy = std::fabs(p.y - c.y) - (hs.y - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

Color mix(Color a, Color b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// A bevelled face: light at the top, darker towards the bottom, a darker rim.
Color bevel(float d, float v) {
  // Coverage falls from 1 to 0 over the one pixel around the edge: d = -0.5 gives 1, 0 gives 0.5
  // and 0.5 gives 0.
  float alpha = clamp01(0.5f - d);
  float shade = 0.80f + 0.20f * v;  // v: 0 bottom .. 1 top
  if (v > 0.55f) shade += 0.10f;    // the glossy upper half
  // The rim is the outer 3 pixels. It scales the shade after the gloss is added, so at the very
  // top it is 1.10 * 0.78 = 0.86, while the face beside it exceeds 1 and is clamped to white by
  // put.
  if (d > -3.0f) shade *= 0.78f;    // rim
  return {shade, shade, shade, alpha};
}

// Keeps the painter next to the handle so that the picture can be made again. Callers should go
// through get each time they need the texture, because a handle kept from earlier is not renewed
// when the texture is repainted.
struct Cached {
  TextureHandle handle;
  std::function<Image()> make;
  const char* name;
  TextureHandle get() {
    if (!sb::render::textureAlive(handle)) {
      sb::render::TextureOptions o;
      o.wrap = sb::render::TextureWrap::Clamp;
      o.name = name;
      handle = sb::render::createTexture(make(), o);
    }
    return handle;
  }
};

Color styleColor(Style s) {
  switch (s) {
    case Style::Play:
      return Color::rgb8(255, 196, 40);
    case Style::Primary:
      return Color::rgb8(38, 198, 160);
    case Style::Secondary:
      return Color::rgb8(110, 190, 240);
    case Style::Danger:
      return Color::rgb8(236, 84, 72);
    case Style::Dark:
      return Color::rgb8(24, 70, 120);
  }
  return Color::white();
}

Color styleText(Style s) {
  return s == Style::Dark || s == Style::Danger ? colors::kFoam : colors::kInk;
}

// Alpha is left alone, so a pressed button gets darker without getting more transparent.
Color scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

TextureHandle roundedTexture() {
  static Cached c{{},
                  [] {
                    return paint(192, 64, [](float x, float y) {
                      // The half size is one pixel short of the texture's, so the outermost pixels
                      // stay fully transparent and the shape's edge is never cut off by the
                      // texture's border.
                      return bevel(roundedBox({x, y}, {96, 32}, {95, 31}, 22), y / 64);
                    });
                  },
                  "ui-rounded"};
  return c.get();
}

TextureHandle cardTexture() {
  static Cached c{{},
                  [] {
                    return paint(300, 200, [](float x, float y) {
                      float d = roundedBox({x, y}, {150, 100}, {149, 99}, 14);
                      float shade = 0.70f + 0.12f * (y / 200);
                      if (d > -3.0f) shade = 1.0f;  // a light rim
                      return Color{shade, shade, shade, clamp01(0.5f - d)};
                    });
                  },
                  "ui-card"};
  return c.get();
}

TextureHandle circleTexture() {
  static Cached c{{},
                  [] {
                    return paint(64, 64, [](float x, float y) {
                      float d = std::hypot(x - 32, y - 32) - 31;
                      return bevel(d, y / 64);
                    });
                  },
                  "ui-circle"};
  return c.get();
}

TextureHandle backdropTexture() {
  static Cached c{
      {},
      [] {
        // Twice the old resolution, and every edge blended over a pixel: the swell,
        // the foam line and the bubbles stay smooth when the picture is stretched.
        const int w = 640, h = 400;
        const float k = w / 320.0f;  // pixels per pixel of the original layout
        struct Bubble {
          float x, y, r;
        };
        std::vector<Bubble> bubbles;
        // Each bubble takes three consecutive hash inputs, so no two values share one. With k = 2
        // the radii run from 2.4 to 8.4 pixels, never zero, which the division by b.r below needs.
        for (uint32_t i = 0; i < 26; ++i)
          bubbles.push_back({hash01(i * 3 + 1) * w, hash01(i * 3 + 2) * h,
                             (1.2f + hash01(i * 3 + 3) * 3.0f) * k});
        return paint(w, h, [=](float x, float y) {
          float v = y / h, u = x / w;
          // The surface: a gentle swell across the upper third.
          float surface =
              0.70f + 0.012f * std::sin(u * 19.0f) + 0.006f * std::sin(u * 47.0f + 1.3f);
          // Negative above the surface. The two sine terms move the surface between 0.682 and
          // 0.718 of the height, measured from the bottom.
          float below = (surface - v) * h;  // pixels under the surface
          Color sky, water;
          // Within a pixel of the surface both sky and water are worked out, because the last step
          // blends them. At exactly 1 the sky stays unset, but its weight there is clamp01(-0.5) =
          // 0.
          if (below < 1) {
            float s = clamp01((v - surface) / (1 - surface));
            sky = mix(Color::rgb8(172, 226, 246), Color::rgb8(76, 160, 222), s);
            // A soft sun at the upper right.
            float sun = 1 - smooth(0.0f, 0.22f, std::hypot(u - 0.78f, (v - 0.9f) * 0.6f));
            // The 0.6 on the vertical distance is close to 400 / 640, the picture's proportions,
            // so the glow comes out nearly round.
            sky = mix(sky, Color::rgb8(255, 248, 214), sun * 0.8f);
            if (below < -1) return sky;
          }
          // The clamp matters in the blended strip just above the surface: a negative depth raised
          // to the power 0.8 would give NaN.
          float depth = clamp01((surface - v) / surface);  // 0 at the surface, 1 at the bottom
          water = mix(Color::rgb8(28, 150, 196), Color::rgb8(6, 28, 66), std::pow(depth, 0.8f));
          // The foam line just under the surface, 3 px with soft edges.
          float foam = clamp01(1.0f - std::fabs(below - 1.5f * k) / (1.5f * k));
          // With k = 2 the foam peaks 3 pixels under the surface and fades to nothing at 0 and 6.
          water = mix(water, Color::rgb8(220, 246, 255), 0.8f * foam);
          // Light rays slanting down from the surface, fading with depth.
          float ray = std::sin((u * 1.8f + depth * 0.55f) * 21.0f) * 0.5f + 0.5f;
          // The sixth power used below narrows the sine into thin beams: a ray of 0.5 drops to
          // about 0.016, while 1 stays 1.
          float ray2 = ray * ray;
          water = mix(water, Color::rgb8(190, 240, 255), ray2 * ray2 * ray2 * (1 - depth) * 0.35f);
          // Sand ripples at the very bottom.
          float sand = smooth(0.90f, 0.97f, depth + 0.02f * std::sin(u * 31.0f));
          water = mix(water, Color::rgb8(150, 132, 92), sand * 0.85f);
          // Bubbles (in the water only), with a soft rim.
          for (const Bubble& b : bubbles) {
            // Squeezes the bubble's height into the water: a y of 400 where the surface is at 0.70
            // becomes 280. A bubble near the top may still reach past the surface, where the final
            // blend hides it behind the sky.
            float by = b.y * surface;
            // This cheap box test skips the square root for most bubbles; the loop runs for each
            // water pixel of a 640 by 400 picture. The extra pixel keeps the soft edge.
            if (std::fabs(x - b.x) > b.r + 1 || std::fabs(y - by) > b.r + 1) continue;
            float d = std::hypot(x - b.x, y - by);
            float cover = clamp01(b.r - d + 0.5f);
            if (cover > 0)
              water = mix(water, Color::rgb8(210, 245, 255),
                          cover * 0.55f * (0.4f + 0.6f * std::min(d / b.r, 1.0f)));
          }
          // Sky above the surface, water below, blended across the one pixel the
          // surface line crosses.
          return below > 1 ? water : mix(water, sky, clamp01(-below + 0.5f));
        });
      },
      "ui-backdrop"};
  return c.get();
}

TextureHandle coinTexture() {
  static Cached c{
      {},
      [] {
        return paint(64, 64, [](float x, float y) {
          float d = std::hypot(x - 32, y - 32);
          // Rim and face run their gradients in opposite directions, the rim brightest at the top
          // and the face at the bottom, which makes the face look sunken. A dark groove between
          // radius 20 and 23 parts them.
          Color outer = mix(Color::rgb8(255, 226, 110), Color::rgb8(214, 150, 20), 1 - y / 64);
          Color inner = mix(Color::rgb8(250, 200, 50), Color::rgb8(255, 236, 150), 1 - y / 64);
          Color col = d < 20 ? inner : (d < 23 ? Color::rgb8(190, 130, 10) : outer);
          col.a = clamp01(31.5f - d);
          return col;
        });
      },
      "ui-coin"};
  return c.get();
}

TextureHandle lockTexture() {
  static Cached c{{},
                  [] {
                    return paint(64, 64, [](float x, float y) {
                      Color none{0, 0, 0, 0};
                      // Body: a rounded block in the lower half.
                      float body = roundedBox({x, y}, {32, 22}, {20, 16}, 5);
                      // The limit is 0.5 rather than 0 so that the half-covered edge pixels are
                      // included. The body is tested before the shackle and returns, so it hides
                      // the shackle's lower ends: the body reaches up to y = 38 and the shackle
                      // starts at 36.
                      if (body < 0.5f) {
                        Color col =
                            mix(Color::rgb8(196, 140, 20), Color::rgb8(255, 210, 70), y / 40);
                        float hole = std::hypot(x - 32, y - 25) - 4;
                        // The keyhole is a circle of radius 4 with a slot 4 pixels wide running
                        // down from its centre.
                        if (hole < 0 || (std::fabs(x - 32) < 2 && y > 12 && y < 25))
                          col = Color::rgb8(70, 44, 6);
                        col.a = clamp01(0.5f - body);
                        return col;
                      }
                      // Shackle: half a ring above the body.
                      float ring = std::fabs(std::hypot(x - 32, y - 40) - 12) - 3.5f;
                      if (y > 36 && ring < 0.5f) {
                        Color col = Color::rgb8(200, 206, 214);
                        col.a = clamp01(0.5f - ring);
                        return col;
                      }
                      return none;
                    });
                  },
                  "ui-lock"};
  return c.get();
}

TextureHandle waveTexture() {
  static Cached c{{},
                  [] {
                    return paint(256, 32, [](float x, float y) {
                      float u = x / 256;
                      // Three whole waves across the width, the crest line moving between 9 and
                      // 23, so the 6-pixel stroke with its soft edge stays inside the 32 rows.
                      float crest = 16 + 7 * std::sin(u * 6.2831853f * 3);
                      float d = std::fabs(y - crest) - 3;
                      Color col =
                          mix(Color::rgb8(60, 210, 230), Color::rgb8(255, 255, 255), y / 32);
                      // The last two factors fade the stroke out over 12 percent of the width at
                      // each end.
                      col.a = clamp01(0.5f - d) * smooth(0.0f, 0.12f, u) * smooth(1.0f, 0.88f, u);
                      return col;
                    });
                  },
                  "ui-wave"};
  return c.get();
}

sb::Object makeCanvas(const std::string& name, int sortOrder) {
  sb::Object o = sb::Object::create(name);
  o.add<sb::ui::Canvas>().sortOrder = sortOrder;
  return o;
}

sb::Object node(sb::Object parent, const std::string& name, const Place& p) {
  sb::Object o = sb::Object::create(name, parent);
  o.add<sb::ui::UiRect>(p.anchor, p.offset, p.size);
  return o;
}

sb::ui::Image& ScreenKit::image(sb::Object parent, const std::string& name, const Place& p, Color c,
                                TextureHandle tex, bool blocks) {
  auto& img = node(parent, name, p).add<sb::ui::Image>(c, tex);
  img.blocksPointer = blocks;
  return img;
}

sb::ui::Label& ScreenKit::label(sb::Object parent, const std::string& name, const std::string& text,
                                const Place& p, float size, Color c, sb::render::HAlign h) {
  // Sizes under kMinTextDp are raised to it, so text scaled down from a small layout stays
  // readable but may need more room than its rectangle was planned for.
  auto& l = node(parent, name, p).add<sb::ui::Label>(text, std::max(size, kMinTextDp));
  l.color = c;
  l.hAlign = h;
  return l;
}

sb::ui::Label& ScreenKit::shadowLabel(sb::Object parent, const std::string& name,
                                      const std::string& text, const Place& p, float size,
                                      Color c) {
  // The shadow is a separate sibling, created first so that the real label is drawn over it. Only
  // the front label is returned: code that changes its text later must also change the one named
  // with "Shadow".
  Place sp = p;
  sp.offset = sp.offset + Vec2{2, -2};
  label(parent, name + "Shadow", text, sp, size, Color::rgb8(0, 20, 40, 160));
  return label(parent, name, text, p, size, c);
}

sb::ui::Button& ScreenKit::button(sb::Object parent, const std::string& name,
                                  const std::string& text, const Place& p, Style style,
                                  sb::Component* target, const std::string& op,
                                  std::optional<int> arg, float textSize) {
  auto& b = node(parent, name, p).add<sb::ui::Button>(text);
  b.texture = roundedTexture();
  b.normalColor = styleColor(style);
  b.pressedColor = scaled(styleColor(style), 0.8f);
  b.greyedColor = Color::rgb8(120, 132, 148, 200);
  b.textColor = styleText(style);
  b.textSize = std::max(textSize, kMinTextDp);
  // Both calls are optional. Without clicks_ the button has no click sound, and without a target
  // op and arg are ignored.
  if (clicks_) b.addCall(*clicks_, "playButtonClickSound");
  if (target) b.addCall(*target, op, arg);
  return b;
}

sb::ui::Button& ScreenKit::choiceButton(sb::Object parent, const std::string& name,
                                        const std::string& text, const Place& p,
                                        sb::Component* target, const std::string& op,
                                        float textSize) {
  auto& b = button(parent, name, text, p, Style::Secondary, target, op, {}, textSize);
  // The greyed state stands for the current choice here: greying a button turns it gold with fully
  // opaque text instead of fading it.
  b.greyedColor = colors::kGold;
  b.greyedTextAlpha = 1;
  b.textColor = colors::kInk;
  return b;
}

sb::ui::Button& ScreenKit::roundButton(sb::Object parent, const std::string& name,
                                       const std::string& icon, const Place& p, Style style,
                                       sb::Component* target, const std::string& op) {
  // The icon's text size is half the button's height, so 56 gives 28. p.size should be square, or
  // the circle is stretched into an ellipse.
  auto& b = button(parent, name, icon, p, style, target, op, {}, p.size.y * 0.5f);
  b.texture = circleTexture();
  return b;
}

sb::Object ScreenKit::backdrop(sb::Object canvas) {
  auto& img = image(canvas, "Backdrop", fill(), Color::white(), backdropTexture());
  return img.object();
}

sb::Object ScreenKit::titleArt(sb::Object parent, const Place& p, float size,
                               const std::string& tagline) {
  // p only places the root; the children are laid out from size alone. At size 100 the wave is 460
  // by 50 and sits 42 below the centre, with the name 12 above it.
  sb::Object root = node(parent, "Title", p);
  image(root, "Wave", {sb::ui::Anchor::Center, {0, -size * 0.42f}, {size * 4.6f, size * 0.5f}},
        Color::white(), waveTexture());
  shadowLabel(root, "Name", "SEABED", {sb::ui::Anchor::Center, {0, size * 0.12f}, {size * 5, size}},
              size, Color::rgb8(255, 246, 214));
  if (!tagline.empty())
    label(root, "Tagline", tagline,
          {sb::ui::Anchor::Center, {0, -size * 0.80f}, {size * 6, size * 0.3f}}, size * 0.22f,
          Color::rgb8(210, 244, 255));
  return root;
}

sb::Object ScreenKit::coinBadge(sb::Object parent, const Place& p, sb::Ref<sb::ui::Label>* amount) {
  auto& bg = image(parent, "Coins", p, Color::rgb8(8, 30, 60, 200), roundedTexture());
  sb::Object o = bg.object();
  // The layout follows from the height. For a badge of 140 by 40 the coin is 32 square at x = 4,
  // and the amount starts at 44 and is 88 wide, which leaves 8 at the right.
  float h = p.size.y;
  image(o, "Coin", {sb::ui::Anchor::Left, {4, 0}, {h - 8, h - 8}}, Color::white(), coinTexture());
  auto& l = label(o, "Amount", "0", {sb::ui::Anchor::Left, {h + 4, 0}, {p.size.x - h - 12, h}},
                  h * 0.55f, colors::kGold, sb::render::HAlign::Left);
  if (amount) *amount = l;
  return o;
}

sb::Object ScreenKit::modal(sb::Object canvas, const std::string& name, Vec2 cardSize,
                            const std::string& title, sb::Object* card) {
  // The dim layer is the modal's root and takes the pointer across the whole canvas, so controls
  // behind it can't be pressed. Returning it lets the caller show or hide layer and card together;
  // card, when given, receives the parent for further content.
  auto& dim = image(canvas, name, fill(), colors::kDim, {}, true);
  auto& c = image(dim.object(), "Card", {sb::ui::Anchor::Center, {0, 0}, cardSize}, colors::kCard,
                  cardTexture(), true);
  shadowLabel(c.object(), "Heading", title, {sb::ui::Anchor::Top, {0, -14}, {cardSize.x - 40, 40}},
              30, colors::kGold);
  if (card) *card = c.object();
  return dim.object();
}

sb::Object ScreenKit::loadingOverlay(const std::string& name) {
  sb::Object canvas = makeCanvas(name + "Canvas", 50);
  auto& cover = image(canvas, name, fill(), Color::rgb8(4, 20, 44, 235), {}, true);
  sb::Object o = cover.object();
  shadowLabel(o, "Text", "LOADING...", {sb::ui::Anchor::Center, {0, 30}, {400, 60}}, 44);
  image(o, "BarBack", {sb::ui::Anchor::Center, {0, -30}, {320, 18}}, Color::rgb8(20, 60, 100),
        roundedTexture());
  // The bar's left end lines up with the track's: the track spans -160 to 160 and the bar -160 to
  // 40. Another width w needs the offset (w - 320) / 2, as (200 - 320) / 2 = -60 here.
  image(o, "Bar", {sb::ui::Anchor::Center, {-60, -30}, {200, 18}}, Color::rgb8(60, 210, 230),
        roundedTexture());
  label(o, "Hint", "Tip: the road dips under the sea - keep the throttle down!",
        {sb::ui::Anchor::Bottom, {0, 40}, {700, 30}}, 18, Color::rgb8(170, 210, 235));
  // Only the cover is hidden, not its canvas, so activating the returned object is enough to show
  // the overlay.
  o.setActive(false);
  return o;
}

sb::Object ScreenKit::lockOver(sb::Object button, const std::string& name) {
  // A sibling drawn over the button, not a child: a child image would press it.
  Place p = fill();
  // The rectangle is copied once and read against the same parent, so the cover lands exactly on
  // the button but doesn't follow it if it is moved later. A button without a UiRect gets a cover
  // that fills the parent.
  if (auto rect = button.get<sb::ui::UiRect>()) p = {rect->anchor, rect->offset, rect->size};
  auto& cover = image(button.parent(), button.name() + name, p, Color::rgb8(8, 20, 36, 210),
                      roundedTexture(), true);
  // Using the shorter side keeps the padlock square: a 200 by 56 button gets one of about 31.
  float s = std::min(p.size.x, p.size.y) * 0.55f;
  image(cover.object(), "Padlock", {sb::ui::Anchor::Center, {0, 0}, {s, s}}, Color::white(),
        lockTexture());
  return cover.object();
}

}  // namespace seabed::fe
