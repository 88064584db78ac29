/*
 * Fills RGBA images pixel by pixel from sine waves, wrapped noise and exponential falloffs, and
 * uploads them as textures. The image builders depend on their arguments alone; the handle getters
 * keep their results in function-local statics and build again only when the stored texture is no
 * longer alive. The repeating patterns tile because u and v cover 0 up to, but not including, 1,
 * and each wave or noise lattice fits a whole number of times into that span.
 */
#include "game/scenery/SeaTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace seabed::seatex {

namespace render = sb::render;
using sb::kPi;

namespace {

constexpr float kTwoPi = 2 * kPi;

// Adding a half before the truncating cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The
// clamp comes first, so the cast cannot leave 0..255.
uint8_t byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Rows follow one another from y = 0 with four bytes a pixel: in an image 128 wide, pixel (3, 2)
// starts at byte (2 * 128 + 3) * 4 = 1036. x and y must lie inside the image.
void put(render::Image& img, int x, int y, float r, float g, float b, float a) {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
  img.rgba[i] = byte(r);
  img.rgba[i + 1] = byte(g);
  img.rgba[i + 2] = byte(b);
  img.rgba[i + 3] = byte(a);
}

render::Image blank(int size) {
  render::Image img;
  img.width = img.height = size;
  img.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  return img;
}

// Value noise on a lattice of `cells` that wraps, so the pattern tiles.
float hash(int x, int y, int seed) {
  // Unsigned on purpose of the mixing: these products overflow, which wraps for uint32_t but would
  // be undefined for int.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}
// The slope is zero at t = 0 and t = 1, so neighbouring noise cells meet without a crease.
float smooth(float t) {
  return t * t * (3 - 2 * t);
}
float tiledNoise(float u, float v, int cells, int seed) {
  float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
  auto at = [&](int i, int j) {
    // C++ keeps the dividend's sign in %, hence the second modulo: with 16 cells, 16 maps to 0 and
    // -1 to 15. The last cell thus shares its far corners with the first.
    return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
  };
  float a = sb::lerp(at(x0, y0), at(x0 + 1, y0), fx);
  float b = sb::lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  return sb::lerp(a, b, fy);
}

// Waves with whole numbers of crests across the texture: (kx, ky, weight).
struct Wave {
  int kx, ky;
  float w;
};
// kx and ky must stay whole, or the ripple map shows a seam. The weights add up to 2.92, which the
// height scaling in rippleImage relies on.
constexpr Wave kRippleWaves[] = {{3, 1, 1.0f},   {-2, 3, 0.8f}, {5, -4, 0.45f},
                                 {-7, -2, 0.3f}, {1, 8, 0.25f}, {11, 5, 0.12f}};

}  // namespace

render::Image rippleImage(int size) {
  render::Image img = blank(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(size);
      float v = static_cast<float>(y) / static_cast<float>(size);
      float h = 0, dx = 0, dy = 0;
      for (const Wave& w : kRippleWaves) {
        float ph = kTwoPi * (static_cast<float>(w.kx) * u + static_cast<float>(w.ky) * v);
        h += w.w * std::sin(ph);
        // The slopes are the height's derivatives by u and v without the common factor of two pi.
        // Their sums cannot exceed 10.52 and 8.4, so after the division by 40 both channels stay
        // well inside 0..1.
        dx += w.w * static_cast<float>(w.kx) * std::cos(ph);
        dy += w.w * static_cast<float>(w.ky) * std::cos(ph);
      }
      float n = tiledNoise(u, v, 16, 7) - 0.5f;
      // Brings the height from about -2.9..2.9 to 0..1, roughened by noise; cubing then keeps only
      // the crests bright. Level water without noise gives 0.5 cubed = 0.125, so blue is about
      // 0.43.
      float crest = std::pow(std::clamp(h / 2.9f * 0.5f + 0.5f + n * 0.3f, 0.0f, 1.0f), 3.0f);
      put(img, x, y, 0.5f + dx / 40.0f, 0.5f + dy / 40.0f, 0.35f + 0.65f * crest, 1);
    }
  return img;
}

render::TextureHandle ripples() {
  static render::TextureHandle t;
  if (!render::textureAlive(t))
    t = render::createTexture(rippleImage(128), {.filter = render::TextureFilter::Mipmapped,
                                                 .wrap = render::TextureWrap::Repeat,
                                                 .name = "Sea ripples"});
  return t;
}

render::Image causticImage(int size, int frame, int count) {
  render::Image img = blank(size);
  // Stops one step short of a full loop: frame 15 of 16 has t = 0.9375, and the next step would be
  // frame 0 again. The max avoids a division by zero.
  float t = static_cast<float>(frame) / static_cast<float>(std::max(count, 1));
  // Two fields of waves that each go round a whole number of times per loop; light
  // gathers where a field crosses zero, in threads that drift and re-form.
  constexpr Wave a[] = {{2, 1, 1}, {-1, 2, 1}, {3, -2, 0.7f}};
  constexpr Wave b[] = {{1, -3, 1}, {-3, -1, 0.9f}, {2, 3, 0.6f}};
  // Turns per loop for each wave, the sign giving the direction. A fraction here would make the
  // loop jump at its end.
  constexpr int speedA[] = {1, -1, 2};
  constexpr int speedB[] = {-1, 2, 1};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(size);
      float v = static_cast<float>(y) / static_cast<float>(size);
      // Bends the threads. It has whole periods in u, v and t itself, so tiling and looping
      // survive it.
      float wobble = 0.06f * std::sin(kTwoPi * (2 * u + v + t));
      float fa = 0, fb = 0;
      for (int i = 0; i < 3; ++i) {
        fa += a[i].w * std::sin(kTwoPi * (static_cast<float>(a[i].kx) * (u + wobble) +
                                          static_cast<float>(a[i].ky) * v +
                                          static_cast<float>(speedA[i]) * t));
        fb += b[i].w * std::sin(kTwoPi * (static_cast<float>(b[i].kx) * u +
                                          static_cast<float>(b[i].ky) * (v - wobble) +
                                          static_cast<float>(speedB[i]) * t));
      }
      // Turns a zero crossing into a bright line: 1 where the field is 0, about 0.22 where it is
      // 0.5.
      float la = std::exp(-fa * fa * 6.0f), lb = std::exp(-fb * fb * 6.0f);
      // One thread alone reaches at least 0.8; where two cross, the sum is 2.2 and is clamped to
      // 1.
      float c = std::clamp(0.8f * la + 0.8f * lb + 0.6f * la * lb, 0.0f, 1.0f);
      put(img, x, y, c * 0.85f, c * 0.95f, c, 1);
    }
  return img;
}

// The first frame stands for the whole set: when it is gone, all are dropped and made again. The
// reference stays the same, but the handles in it may change on a later call.
const std::vector<render::TextureHandle>& caustics() {
  static std::vector<render::TextureHandle> frames;
  bool alive = !frames.empty() && render::textureAlive(frames.front());
  if (alive) return frames;
  frames.clear();
  for (int i = 0; i < kCausticFrames; ++i)
    frames.push_back(render::createTexture(causticImage(128, i, kCausticFrames),
                                           {.filter = render::TextureFilter::Mipmapped,
                                            .wrap = render::TextureWrap::Repeat,
                                            .name = "Caustics " + std::to_string(i)}));
  return frames;
}

render::TextureHandle bubble() {
  static render::TextureHandle t;
  if (render::textureAlive(t)) return t;
  constexpr int kSize = 32;
  render::Image img = blank(kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Samples pixel centres in -1..1, so the sprite is symmetric: x = 0 gives -0.96875 and x =
      // 31 gives 0.96875.
      float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float rim = std::exp(-std::pow((r - 0.82f) / 0.1f, 2.0f));
      float hl = std::exp(-(std::pow(dx + 0.35f, 2.0f) + std::pow(dy - 0.35f, 2.0f)) / 0.02f);
      // The body has a base opacity of 0.25, raised at the rim and the highlight; beyond radius 1
      // it is clear.
      float a = r > 1 ? 0 : std::clamp(0.25f + 0.75f * rim + hl, 0.0f, 1.0f);
      put(img, x, y, 0.85f + 0.15f * hl, 0.95f, 1, a);
    }
  t = render::createTexture(img, {.name = "Bubble"});
  return t;
}

render::TextureHandle clouds() {
  static render::TextureHandle t;
  if (render::textureAlive(t)) return t;
  constexpr int kSize = 128;
  render::Image img = blank(kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
      // The weights add up to 1, so n stays in 0..1; each finer lattice counts for less.
      float n = 0.5f * tiledNoise(u, v, 4, 11) + 0.3f * tiledNoise(u, v, 8, 12) +
                0.2f * tiledNoise(u, v, 16, 13);
      // Noise up to 0.5 is clear sky, and cover is full from 0.8125 on; the stored alpha then tops
      // out at 0.85.
      float a = std::clamp((n - 0.5f) * 3.2f, 0.0f, 1.0f);
      float shade = 0.82f + 0.18f * std::clamp((n - 0.5f) * 4.0f, 0.0f, 1.0f);
      put(img, x, y, shade, shade, std::min(1.0f, shade + 0.05f), a * 0.85f);
    }
  t = render::createTexture(img, {.filter = render::TextureFilter::Mipmapped,
                                  .wrap = render::TextureWrap::Repeat,
                                  .name = "Clouds"});
  return t;
}

}  // namespace seabed::seatex
