// Full-screen copies through a material pass, and image effects on cameras.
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

class BlitPass : public RenderTest, public ::testing::WithParamInterface<PassCase> {};

Color readAt(RenderTexture rt, int x, int y) { return readImage(rt).pixel(x, y); }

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

}  // namespace sb::render::test
