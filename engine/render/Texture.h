// Textures and render textures.
//
// TextureHandle (Draw2D.h) is the one texture handle of the renderer: textures
// made from pixels in code, loaded from PNG files, and the colour image of every
// render texture all use it. A failed load gives the none handle and one log line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace sb::render {

enum class TextureFilter { Nearest, Linear, Mipmapped };
enum class TextureWrap { Repeat, Clamp };

struct TextureOptions {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Repeat;
  std::string name;  // for log lines and field text
};

// An RGBA image, 8 bits per channel, rows bottom to top (row 0 is the bottom).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y), origin bottom left; outside the image: clear.
  Color pixel(int x, int y) const;
};

// A texture from RGBA pixels (bottom row first). A size <= 0 or a pixel count
// that does not fit writes one log line and gives none.
TextureHandle createTexture(const Image& image, const TextureOptions& options = {});
// A texture of one colour.
TextureHandle createTexture(int width, int height, Color fill, const TextureOptions& options = {});
// Loads a PNG (or any format stb_image reads). A relative path is looked up in the
// assets folder. The same path gives the same handle while it lives.
TextureHandle loadTexture(const std::string& path, const TextureOptions& options = {});
// Replaces the pixels (and size) of a texture made in code or loaded.
bool setTexturePixels(TextureHandle t, const Image& image);
// The pixels of a texture made in code or loaded (render textures: see readImage
// in Render.h). None: an empty image.
const Image& texturePixels(TextureHandle t);
bool textureAlive(TextureHandle t);
Vec2 textureSize(TextureHandle t);  // (0, 0) for none
std::string textureName(TextureHandle t);
// Frees a texture made in code or loaded; the colour image of a render texture
// goes with the render texture instead. Stale and none handles: nothing.
void releaseTexture(TextureHandle t);
// A 1 x 1 white texture shared by everyone.
TextureHandle whiteTexture();

struct RenderTextureDesc {
  int width = 256;  // pixels, >= 1
  int height = 256;
  int depthBits = 16;  // 0 (no depth buffer), 16 or 24
  std::string name;
  // Rounds the size up to powers of two and lets the image repeat and mipmap.
  bool powerOfTwo = false;
  // Samples per pixel: above 1, drawing is multisampled (smooth edges) with as
  // many samples as the device offers up to this, and resolved into the image
  // before it is read, sampled or shown. A device without it draws with one.
  int samples = 1;
};

// An image the renderer draws into (camera targets, reflections, image effects).
class RenderTexture {
 public:
  RenderTexture() = default;

  // Checks the description: sizes below 1 or above 8192 and depth bits other than
  // 0, 16 and 24 write one log line and give none.
  static RenderTexture create(const RenderTextureDesc& desc);
  // A render texture from the temporary pool; give it back with releaseTemporary
  // in the same frame. Pool entries unused for a few frames are freed.
  // samples as in RenderTextureDesc (a camera with image effects drawing for the
  // multisampled screen draws multisampled too).
  static RenderTexture getTemporary(int width, int height, int depthBits = 0, int samples = 1);
  static void releaseTemporary(RenderTexture rt);

  bool valid() const;
  explicit operator bool() const { return valid(); }
  bool operator==(const RenderTexture&) const = default;
  // Frees it at once; every copy of the handle becomes none.
  void destroy();

  int width() const;
  int height() const;
  int depthBits() const;
  int samples() const;  // as asked for; 1 for none
  bool isPowerOfTwo() const;
  const std::string& name() const;
  // The colour image, to put on a material or draw with drawTexture.
  TextureHandle texture() const;

  uint32_t index() const { return index_; }
  uint32_t generation() const { return gen_; }

 private:
  friend class ResourceAccess;
  RenderTexture(uint32_t index, uint32_t gen) : index_(index), gen_(gen) {}
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace sb::render
