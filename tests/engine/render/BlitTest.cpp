// Full-screen copies through a material pass, and image effects on cameras.
#include <ostream>

#include "RenderFixture.h"

namespace sb::render::test {

namespace {

const Color kSource{0.8f, 0.4f, 0.2f, 1};

struct PassCase {
  const char* name;
  int pass;
  Color tint;
  Color want;
};
void PrintTo(const PassCase& c, std::ostream* os) {
  *os << c.name;
}

class BlitPass : public RenderTest, public ::testing::WithParamInterface<PassCase> {};

Color readAt(RenderTexture rt, int x, int y) {
  return readImage(rt).pixel(x, y);
}

// Inverts what its camera drew.
class InvertEffect : public Component, public ImageEffect {
  SB_COMPONENT(InvertEffect)
 public:
  Material mat = Material::create("ColorAdjust");
  void onAfterImage(RenderTexture src, RenderTexture dst) override { blit(src, dst, mat, 1); }
};
SB_REFLECT(InvertEffect) {}

// Multiplies what its camera drew by a colour; counts its calls.
class TintEffect : public Component, public ImageEffect {
  SB_COMPONENT(TintEffect)
 public:
  Material mat = Material::create("ColorAdjust");
  Color tint{0.5f, 1, 1, 1};
  int calls = 0;
  RenderTexture lastSrc, lastDst;
  void onAfterImage(RenderTexture src, RenderTexture dst) override {
    ++calls;
    lastSrc = src;
    lastDst = dst;
    mat.setColor("_Color", tint);
    blit(src, dst, mat, 0);
  }
};
SB_REFLECT(TintEffect) {}

}  // namespace

TEST_P(BlitPass, CopyThroughAPassChangesTheImageAsThePassSays) {
  const PassCase& pc = GetParam();
  TextureHandle src = createTexture(8, 8, kSource);
  RenderTexture dst = RenderTexture::create({.width = 8, .height = 8, .depthBits = 0});
  Material m = Material::create("ColorAdjust");
  m.setColor("_Color", pc.tint);
  m.setFloat("_Amount", 0.25f);
  blit(src, dst, m, pc.pass);
  EXPECT_TRUE(near(readAt(dst, 3, 3), pc.want)) << pc.name;
  EXPECT_TRUE(near(readAt(dst, 0, 7), pc.want)) << pc.name;  // every pixel, corners too
}

INSTANTIATE_TEST_SUITE_P(
    Passes, BlitPass,
    ::testing::Values(PassCase{"tint", 0, {0.5f, 0.5f, 1, 1}, {0.4f, 0.2f, 0.2f}},
                      PassCase{"invert", 1, {1, 1, 1, 1}, {0.2f, 0.6f, 0.8f}},
                      PassCase{"fade", 2, {0, 0, 1, 1}, {0.6f, 0.3f, 0.4f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, CopyWithoutMaterialIsExactAndAPassOutsideTheShaderIsRefused) {
  TextureHandle src = createTexture(4, 4, kSource);
  RenderTexture dst = RenderTexture::create({.width = 4, .height = 4, .depthBits = 0});
  blit(src, dst);
  EXPECT_TRUE(near(readAt(dst, 1, 1), kSource));
  LogCapture log;
  Material m = Material::create("ColorAdjust");
  blit(createTexture(4, 4, Color::green()), dst, m, 3);
  EXPECT_EQ(log.count("has no pass 3"), 1u);
  EXPECT_TRUE(near(readAt(dst, 1, 1), kSource));  // untouched
}

TEST_F(RenderTest, CopyOntoItselfGoesThroughAStagingImage) {
  RenderTexture rt = RenderTexture::create({.width = 4, .height = 4, .depthBits = 0});
  blit(createTexture(4, 4, kSource), rt);
  blit(rt, rt, Material::create("ColorAdjust"), 1);
  EXPECT_TRUE(near(readAt(rt, 2, 2), {0.2f, 0.6f, 0.8f}));
}

TEST_F(RenderTest, ImageEffectGetsTheDrawnImageAndFillsTheCameraTarget) {
  auto& cam = makeCamera("Cam", {0, 0, 0}, {0.2f, 0.4f, 0.6f});
  auto& fx = cam.object().add<TintEffect>();
  frame();
  EXPECT_EQ(fx.calls, 1);
  EXPECT_FALSE(fx.lastSrc == fx.lastDst);
  EXPECT_EQ(fx.lastSrc.width(), kWidth);
  EXPECT_TRUE(near(centre(), {0.1f, 0.4f, 0.6f}));
  // Switched off, the camera draws straight to the screen again.
  fx.setEnabled(false);
  frame();
  EXPECT_EQ(fx.calls, 1);
  EXPECT_TRUE(near(centre(), {0.2f, 0.4f, 0.6f}));
}

TEST_F(RenderTest, ImageEffectsChainInComponentOrder) {
  // tint (r * 0.5) then invert: 1 - 0.1 = 0.9; the other order gives (1 - 0.2) * 0.5 = 0.4.
  auto& a = makeCamera("A", {0, 0, 0}, {0.2f, 0.4f, 0.6f});
  a.object().add<TintEffect>();
  a.object().add<InvertEffect>();
  frame();
  EXPECT_TRUE(near(centre(), {0.9f, 0.6f, 0.4f}));

  engine::reset();
  renderer_ = addRenderSubsystems({.headless = true, .width = kWidth, .height = kHeight});
  auto& b = makeCamera("B", {0, 0, 0}, {0.2f, 0.4f, 0.6f});
  b.object().add<InvertEffect>();
  b.object().add<TintEffect>();
  frame();
  EXPECT_TRUE(near(centre(), {0.4f, 0.6f, 0.4f}));
}

// A camera that clears only depth draws over the image of the cameras before it;
// its image effect gets that image with the camera's drawing on top.
TEST_F(RenderTest, ImageEffectOnACameraThatDoesNotClearGetsWhatWasDrawnBefore) {
  makeCamera("Under", {0, 0, 0}, {0.8f, 0.4f, 0.6f});
  auto& over = makeCamera("Over", {0, 0, 0}, Color::black());
  over.depth = 1;
  over.clearMode = ClearMode::Depth;
  over.object().add<TintEffect>();  // red halved
  auto& box = makeShape("Box", PrimitiveShape::Box, {0.6f, 0, 3}, unlit(Color::white()));
  box.object().setLayer(5);
  over.cullingMask = 1u << 5;
  for (int i = 0; i < 3; ++i) frame();  // the pool's images have held other frames
  EXPECT_TRUE(near(readPixel(8, kHeight / 2), {0.4f, 0.4f, 0.6f}));  // beside the box
  Vec3 p = over.worldToScreenPoint({0.6f, 0, 2.5f});
  EXPECT_TRUE(near(readPixel(static_cast<int>(p.x), static_cast<int>(p.y)), {0.5f, 1, 1}));
}

TEST_F(RenderTest, ImageEffectOnACameraIntoATextureWritesThatTexture) {
  RenderTexture rt = RenderTexture::create({.width = 32, .height = 32});
  auto& cam = makeCamera("Cam", {0, 0, 0}, {0.2f, 0.4f, 0.6f});
  cam.targetTexture = rt;
  auto& fx = cam.object().add<TintEffect>();
  frame();
  EXPECT_TRUE(fx.lastDst == rt);
  EXPECT_TRUE(near(readAt(rt, 16, 16), {0.1f, 0.4f, 0.6f}));
  EXPECT_TRUE(near(centre(), Color::black()));  // the screen was not drawn by it
}

// The underwater look's pass: a five-tap blur along "offsets" (in texels), faded
// towards "_DepthColor" by "_UnderwaterColorFade". Run once along x and once along y
// it is the separable two-pass filter of the underwater image effect.
TEST_F(RenderTest, UnderwaterPassBlursAlongItsOffsetsAndFadesToTheDepthColour) {
  // Black left half, white right half: an upright edge between x = 7 and 8.
  Image img{16, 16, std::vector<uint8_t>(16 * 16 * 4, 255)};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      for (int ch = 0; ch < 3; ++ch) img.rgba[static_cast<size_t>((y * 16 + x) * 4 + ch)] = 0;
  TextureHandle src =
      createTexture(img, {.filter = TextureFilter::Nearest, .wrap = TextureWrap::Clamp});
  RenderTexture dst = RenderTexture::create({.width = 16, .height = 16, .depthBits = 0});
  Material m = Material::create("Underwater");
  const Color depth{0.086f, 0.216f, 0.714f, 1};
  m.setColor("_DepthColor", depth);
  auto grey = [](float v) { return Color{v, v, v}; };

  m.setFloat("_UnderwaterColorFade", 0);
  m.setVector("offsets", {1, 0, 0, 0});  // across the edge: 0.4 + 0.2 + 0.2 + 0.1 + 0.1
  blit(src, dst, m, 0);
  EXPECT_TRUE(near(readAt(dst, 7, 5), grey(0.3f)));
  EXPECT_TRUE(near(readAt(dst, 8, 5), grey(0.7f)));
  EXPECT_TRUE(near(readAt(dst, 3, 5), grey(0)));
  m.setVector("offsets", {0, 1, 0, 0});  // along the edge: nothing changes
  blit(src, dst, m, 0);
  EXPECT_TRUE(near(readAt(dst, 7, 5), grey(0)));
  EXPECT_TRUE(near(readAt(dst, 8, 5), grey(1)));

  m.setFloat("_UnderwaterColorFade", 0.125f);
  blit(src, dst, m, 0);
  EXPECT_TRUE(near(readAt(dst, 12, 5), {1 + (depth.r - 1) * 0.125f, 1 + (depth.g - 1) * 0.125f,
                                        1 + (depth.b - 1) * 0.125f}));
  EXPECT_TRUE(near(readAt(dst, 3, 5), {depth.r * 0.125f, depth.g * 0.125f, depth.b * 0.125f}));
  m.setFloat("_UnderwaterColorFade", 1);
  blit(src, dst, m, 0);
  EXPECT_TRUE(near(readAt(dst, 8, 5), depth));
}

}  // namespace sb::render::test
