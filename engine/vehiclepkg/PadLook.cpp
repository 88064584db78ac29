/*
 * Paints the control pictures pixel by pixel from small functions of position and keeps them as
 * textures. The shapes come from distances to an edge, negative inside; clamping 0.5 minus the
 * distance gives an edge one pixel soft.
 */
#include "engine/vehiclepkg/PadLook.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Texture.h"

namespace sb::vehiclepkg::detail {
namespace {

using Paint = std::function<Color(float x, float y)>;

// h is the caller's static handle, so painting happens only when no live texture stands behind it.
render::TextureHandle cached(render::TextureHandle& h, int size, const char* name, const Paint& f) {
  if (render::textureAlive(h)) return h;
  render::Image img;
  img.width = img.height = size;
  img.rgba.resize(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Sampled at pixel centres, which keeps the shapes symmetric: columns 63 and 64 both lie 0.5
      // from the middle at 64.
      Color c = f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
      const float ch[4] = {c.r, c.g, c.b, c.a};
      for (int k = 0; k < 4; ++k)
        img.rgba[i + static_cast<size_t>(k)] =
            static_cast<uint8_t>(std::lround(std::clamp(ch[k], 0.0f, 1.0f) * 255));
    }
  render::TextureOptions o;
  o.wrap = render::TextureWrap::Clamp;
  o.name = name;
  h = render::createTexture(img, o);
  return h;
}

// Signed distance to the rounded square of the 128-pixel pictures.
float pad(float x, float y) {
  // At (126, 64) qx is 22 and qy is -40, giving 22 + 0 - 22 = 0, right on the edge; the centre
  // gives -62.
  const float c = 64, half = 62, r = 22;
  float qx = std::fabs(x - c) - (half - r), qy = std::fabs(y - c) - (half - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

render::TextureHandle padFace() {
  static render::TextureHandle h;
  return cached(h, 128, "pad-face", [](float x, float y) {
    float d = pad(x, y);
    float shade = 0.78f + 0.22f * (y / 128);
    return Color{shade, shade, shade, std::clamp(0.5f - d, 0.0f, 1.0f)};
  });
}

render::TextureHandle padOutline() {
  static render::TextureHandle h;
  return cached(h, 128, "pad-outline", [](float x, float y) {
    // The line covers distances from -3.6 to -0.4, so it stays within the face's own edge.
    float ring = std::fabs(pad(x, y) + 2.0f) - 1.6f;  // 3 px inside the edge
    return Color{1, 1, 1, std::clamp(0.5f - ring, 0.0f, 1.0f)};
  });
}

render::TextureHandle wheelRing() {
  static render::TextureHandle h;
  return cached(h, 256, "wheel-ring", [](float x, float y) {
    float r = std::hypot(x - 128, y - 128);
    // The bright rim spans radii 102 to 122 and the dark edge 99 to 125, which still fits the half
    // width of 128.
    float body = std::fabs(r - 112) - 10;  // the rim, 20 px thick
    float edge = std::fabs(r - 112) - 13;  // its dark outline
    float a = std::clamp(0.5f - edge, 0.0f, 1.0f);
    float shade = 0.15f + 0.85f * std::clamp(0.5f - body, 0.0f, 1.0f);
    return Color{shade, shade, shade, a};
  });
}

}  // namespace sb::vehiclepkg::detail
