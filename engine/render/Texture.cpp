/*
 * Creates, loads, changes and frees textures and render textures as plain data in the store, and
 * calls onRelease when one is freed so the GL side can drop its copy. A render texture is two
 * linked entries: its own, and a texture without pixels whose owner points back to it. That link
 * makes setTexturePixels and releaseTexture refuse the colour image, and tells textureSize where
 * to look. Temporary render textures are reused through an in-use mark instead of being made anew
 * for each request.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/render/ResourceStore.h"

namespace sb::render {

namespace {

TextureHandle addTexture(TextureData d) {
  auto [i, g] = store().textures.add(std::move(d));
  return TextureHandle{i, g};
}

bool checkImage(const Image& image, const std::string& what) {
  if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384) {
    logLine("render: texture '" + what + "': size " + std::to_string(image.width) + "x" +
            std::to_string(image.height) + " is not usable");
    return false;
  }
  // The size test above has to come first: it keeps the product positive and at most 16384 * 16384
  // * 4 = 1073741824 bytes.
  if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    logLine("render: texture '" + what + "': " + std::to_string(image.rgba.size()) + " bytes for " +
            std::to_string(image.width) + "x" + std::to_string(image.height) + " RGBA pixels");
    return false;
  }
  return true;
}

// 300 becomes 512, and 256 stays 256. RenderTexture::create allows at most 8192, itself a power of
// two, so rounding cannot pass that limit.
int roundUpPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

Color Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  // Four bytes per pixel, row by row: in an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4
  // = 92. Only the coordinates are checked, so rgba must really hold width * height * 4 bytes.
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return Color::rgb8(p[0], p[1], p[2], p[3]);
}

TextureHandle createTexture(const Image& image, const TextureOptions& options) {
  std::string name = options.name.empty() ? "Texture" : options.name;
  if (!checkImage(image, name)) return {};
  TextureData d;
  d.name = name;
  d.image = image;
  d.options = options;
  return addTexture(std::move(d));
}

TextureHandle createTexture(int width, int height, Color fill, const TextureOptions& options) {
  Image img;
  img.width = width;
  img.height = height;
  // Tests the limits of checkImage before allocating. A bad size leaves rgba empty and goes on to
  // the other createTexture, which logs it and returns none.
  if (width > 0 && height > 0 && width <= 16384 && height <= 16384) {
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Rounds to the nearest step, so 0.5 becomes 128. Clamping first keeps the result within a
    // byte.
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    const uint8_t px[4] = {ch(fill.r), ch(fill.g), ch(fill.b), ch(fill.a)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) std::copy(px, px + 4, &img.rgba[i]);
  }
  return createTexture(img, options);
}

TextureHandle loadTexture(const std::string& path, const TextureOptions& options) {
  std::filesystem::path p(path);
  if (p.is_relative()) p = assetsDir() / p;
  // Normalised so that different spellings of a path, such as "a/../b.png" and "b.png", share one
  // cache entry.
  std::string key = p.lexically_normal().string();
  auto& cache = store().textureByPath;
  // A hit keeps the options of the first load; those of this call are ignored. An entry whose
  // texture is gone fails the alive test, and the file is loaded again.
  if (auto it = cache.find(key); it != cache.end() && textureAlive(it->second)) return it->second;
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);  // rows bottom first, like GL
  // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count and
  // is not used.
  unsigned char* px = stbi_load(key.c_str(), &w, &h, &n, 4);
  // Failures are not cached, so a later call tries the file again.
  if (!px) {
    logLine("render: cannot load texture '" + path + "': " + stbi_failure_reason());
    return {};
  }
  TextureData d;
  d.name = options.name.empty() ? p.stem().string() : options.name;
  d.path = key;
  d.options = options;
  d.image.width = w;
  d.image.height = h;
  d.image.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  TextureHandle t = addTexture(std::move(d));
  cache[key] = t;
  return t;
}

bool setTexturePixels(TextureHandle t, const Image& image) {
  TextureData* d = textureData(t);
  if (!d || d->owner.valid()) return false;
  if (!checkImage(image, d->name)) return false;
  d->image = image;
  // The GL device keys its copy by version, so without this step it would go on using the old
  // pixels.
  ++d->version;
  return true;
}

const Image& texturePixels(TextureHandle t) {
  static const Image empty;
  TextureData* d = textureData(t);
  return d ? d->image : empty;
}

bool textureAlive(TextureHandle t) {
  return textureData(t) != nullptr;
}

Vec2 textureSize(TextureHandle t) {
  TextureData* d = textureData(t);
  if (!d) return {};
  // A render texture's colour entry has no pixels here, so the size comes from its owner, after
  // any rounding: 300 x 200 with powerOfTwo reports 512 x 256.
  if (RenderTextureData* r = renderTextureData(d->owner))
    return {static_cast<float>(r->desc.width), static_cast<float>(r->desc.height)};
  return {static_cast<float>(d->image.width), static_cast<float>(d->image.height)};
}

std::string textureName(TextureHandle t) {
  TextureData* d = textureData(t);
  return d ? d->name : "none";
}

void releaseTexture(TextureHandle t) {
  TextureData* d = textureData(t);
  if (!d || d->owner.valid()) return;
  // Has to come before remove, because d points into the slot being freed.
  if (!d->path.empty()) store().textureByPath.erase(d->path);
  store().textures.remove(t.index, t.gen);
  // onRelease may be unset, and calling an empty std::function throws.
  if (store().onRelease) store().onRelease(ResourceKind::Texture, t.index);
}

TextureHandle whiteTexture() {
  TextureHandle& w = store().white;
  // Made on first use, and again if someone released it, so ask for the handle each time instead
  // of keeping it.
  if (!textureAlive(w)) w = createTexture(1, 1, Color::white(), {.name = "white"});
  return w;
}

// ---- Render textures ----

RenderTexture RenderTexture::create(const RenderTextureDesc& desc) {
  std::string name = desc.name.empty() ? "RenderTexture" : desc.name;
  if (desc.width < 1 || desc.height < 1 || desc.width > 8192 || desc.height > 8192) {
    logLine("render: render texture '" + name + "': size " + std::to_string(desc.width) + "x" +
            std::to_string(desc.height) + " is not usable");
    return {};
  }
  if (desc.depthBits != 0 && desc.depthBits != 16 && desc.depthBits != 24) {
    logLine("render: render texture '" + name + "': depth bits " + std::to_string(desc.depthBits) +
            " (use 0, 16 or 24)");
    return {};
  }
  RenderTextureData d;
  d.desc = desc;
  d.desc.name = name;
  if (desc.powerOfTwo) {
    d.desc.width = roundUpPow2(desc.width);
    d.desc.height = roundUpPow2(desc.height);
  }
  // The render texture goes in first because the colour texture needs its handle as owner. The
  // colour handle is then written through a fresh lookup, since d has been moved from.
  auto [i, g] = store().renderTextures.add(std::move(d));
  RenderTexture rt(i, g);
  TextureData td;
  td.name = name;
  td.owner = rt;
  td.options.filter = desc.powerOfTwo ? TextureFilter::Mipmapped : TextureFilter::Linear;
  td.options.wrap = desc.powerOfTwo ? TextureWrap::Repeat : TextureWrap::Clamp;
  renderTextureData(rt)->color = addTexture(std::move(td));
  return rt;
}

RenderTexture RenderTexture::getTemporary(int width, int height, int depthBits, int samples) {
  RenderTexture found;
  // Requests for 0 and 1 samples thus match the same pool entries.
  samples = std::max(samples, 1);
  store().renderTextures.forEach([&](uint32_t i, uint32_t g, RenderTextureData& d) {
    // Size, depth and samples must all match exactly; the found test keeps the first match.
    if (!found.valid() && d.temporary && !d.inUse && d.desc.width == width &&
        d.desc.height == height && d.desc.depthBits == depthBits && d.desc.samples == samples)
      found = RenderTexture(i, g);
  });
  if (!found.valid()) {
    found = create({.width = width,
                    .height = height,
                    .depthBits = depthBits,
                    .name = "TempBuffer " + std::to_string(width) + "x" + std::to_string(height),
                    .samples = samples});
    if (!found.valid()) return {};
    renderTextureData(found)->temporary = true;
  }
  RenderTextureData* d = renderTextureData(found);
  d->inUse = true;
  // ageTemporaryPool reads this stamp but skips entries in use, so one that is not given back is
  // neither freed nor handed out again.
  d->lastUsedFrame = store().frame;
  return found;
}

// The handle stays valid for a while, but the next getTemporary may give the same image to someone
// else. Released in frame 10 and not taken again, it is freed when the frame count reaches 15.
void RenderTexture::releaseTemporary(RenderTexture rt) {
  RenderTextureData* d = renderTextureData(rt);
  if (!d) return;
  if (!d->temporary) {
    logLine("render: '" + d->desc.name + "' is not a temporary render texture");
    return;
  }
  d->inUse = false;
  d->lastUsedFrame = store().frame;
}

bool RenderTexture::valid() const {
  return renderTextureData(*this) != nullptr;
}

void RenderTexture::destroy() {
  RenderTextureData* d = renderTextureData(*this);
  if (!d) return;
  // Copied out first, because d is no longer usable once the render texture's slot is removed.
  TextureHandle color = d->color;
  store().renderTextures.remove(index_, gen_);
  store().textures.remove(color.index, color.gen);
  if (store().onRelease) {
    store().onRelease(ResourceKind::RenderTexture, index_);
    store().onRelease(ResourceKind::Texture, color.index);
  }
}

int RenderTexture::width() const {
  RenderTextureData* d = renderTextureData(*this);
  return d ? d->desc.width : 0;
}
int RenderTexture::height() const {
  RenderTextureData* d = renderTextureData(*this);
  return d ? d->desc.height : 0;
}
int RenderTexture::samples() const {
  RenderTextureData* d = renderTextureData(*this);
  return d ? d->desc.samples : 1;
}

int RenderTexture::depthBits() const {
  RenderTextureData* d = renderTextureData(*this);
  return d ? d->desc.depthBits : 0;
}
bool RenderTexture::isPowerOfTwo() const {
  RenderTextureData* d = renderTextureData(*this);
  return d && d->desc.powerOfTwo;
}
const std::string& RenderTexture::name() const {
  static const std::string none = "none";
  RenderTextureData* d = renderTextureData(*this);
  return d ? d->desc.name : none;
}
TextureHandle RenderTexture::texture() const {
  RenderTextureData* d = renderTextureData(*this);
  return d ? d->color : TextureHandle{};
}

}  // namespace sb::render
