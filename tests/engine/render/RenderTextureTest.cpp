// Render textures: checked descriptions, the temporary pool, and what a camera
// draws into one.
#include "RenderFixture.h"

namespace sb::render::test {

namespace {
// Takes a temporary image every frame, as the underwater effect does.
struct PoolUser : Component, ImageEffect {
  SB_COMPONENT(PoolUser)
 public:
  std::vector<RenderTexture> taken;
  void onAfterImage(RenderTexture src, RenderTexture dst) override {
    RenderTexture t = RenderTexture::getTemporary(src.width(), src.height());
    taken.push_back(t);
    blit(src, t);
    blit(t, dst);
    RenderTexture::releaseTemporary(t);
  }
};
SB_REFLECT(PoolUser) {}
}  // namespace

TEST(RenderTexture, DescriptionIsCheckedAndPowerOfTwoRoundsUp) {
  setLogToStderr(false);
  LogCapture log;
  EXPECT_FALSE(RenderTexture::create({.width = 0, .height = 16}).valid());
  EXPECT_FALSE(RenderTexture::create({.width = 16, .height = 9000}).valid());
  EXPECT_FALSE(RenderTexture::create({.width = 16, .height = 16, .depthBits = 8}).valid());
  EXPECT_EQ(log.lines().size(), 3u);
  RenderTexture rt = RenderTexture::create({.width = 200,
                                            .height = 100,
                                            .depthBits = 16,
                                            .name = "__MirrorReflection7",
                                            .powerOfTwo = true});
  ASSERT_TRUE(rt.valid());
  EXPECT_EQ(rt.width(), 256);
  EXPECT_EQ(rt.height(), 128);
  EXPECT_EQ(rt.depthBits(), 16);
  EXPECT_TRUE(rt.isPowerOfTwo());
  EXPECT_EQ(rt.name(), "__MirrorReflection7");
  EXPECT_EQ(textureSize(rt.texture()), Vec2(256, 128));
  TextureHandle tex = rt.texture();
  rt.destroy();
  EXPECT_FALSE(rt.valid());
  EXPECT_FALSE(textureAlive(tex));  // its image goes with it
  setLogToStderr(true);
}

TEST_F(RenderTest, TemporaryPoolReusesReleasedImagesAndFreesIdleOnes) {
  RenderTexture a = RenderTexture::getTemporary(64, 32);
  RenderTexture b = RenderTexture::getTemporary(64, 32);
  EXPECT_FALSE(a == b);  // both in use
  RenderTexture::releaseTemporary(a);
  RenderTexture c = RenderTexture::getTemporary(64, 32);
  EXPECT_TRUE(c == a);  // taken again
  RenderTexture d = RenderTexture::getTemporary(64, 32, 24);
  EXPECT_FALSE(d == a);  // another depth is another image
  RenderTexture::releaseTemporary(b);
  RenderTexture::releaseTemporary(c);
  RenderTexture::releaseTemporary(d);
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_FALSE(a.valid());
  EXPECT_FALSE(b.valid());
  // A texture that is not from the pool is not taken back.
  LogCapture log;
  RenderTexture own = RenderTexture::create({.width = 8, .height = 8});
  RenderTexture::releaseTemporary(own);
  EXPECT_TRUE(log.contains("not a temporary"));
  EXPECT_TRUE(own.valid());
}

TEST_F(RenderTest, EffectTakingATemporaryEveryFrameKeepsReusingOne) {
  auto& cam = makeCamera("Cam", {0, 0, 0}, Color::green());
  auto& fx = cam.object().add<PoolUser>();
  for (int i = 0; i < 5; ++i) frame();
  ASSERT_EQ(fx.taken.size(), 5u);
  for (auto& t : fx.taken) EXPECT_TRUE(t == fx.taken[0]);
  EXPECT_TRUE(near(centre(), Color::green()));  // copied through it to the screen
  fx.setEnabled(false);
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_FALSE(fx.taken[0].valid());  // idle, so freed
}

TEST_F(RenderTest, CameraIntoATextureUsesTheTexturesAspect) {
  RenderTexture rt = RenderTexture::create({.width = 64, .height = 16});
  auto& cam = makeCamera("Cam", {0, 0, 0}, Color::red());
  cam.targetTexture = rt;
  EXPECT_FLOAT_EQ(cam.aspect(), 4);
  EXPECT_EQ(cam.pixelWidth(), 64);
  cam.setAspect(1.5f);
  EXPECT_FLOAT_EQ(cam.aspect(), 1.5f);
  cam.resetAspect();
  frame();
  EXPECT_TRUE(near(readImage(rt).pixel(63, 15), Color::red()));
  cam.targetTexture = {};
  EXPECT_FLOAT_EQ(cam.aspect(), static_cast<float>(kWidth) / kHeight);
}

// A reflection texture destroyed at once (its component switched off) while a
// material and a camera still hold it: both read none (the material samples
// white), and a new texture in the freed slot is not the old one.
TEST_F(RenderTest, DestroyedRenderTextureLeftOnAMaterialAndACameraIsNone) {
  RenderTexture rt = RenderTexture::create({.width = 32, .height = 32, .name = "__Mirror"});
  auto& mirror = makeCamera("Mirror", {0, 0, 0}, Color::red());
  mirror.targetTexture = rt;
  mirror.depth = -1;
  makeCamera("Main", {0, 0, 0}, Color::black());
  Material m = unlit({0.5f, 1, 1});
  m.setMainTexture(rt.texture());
  makeShape("Water", PrimitiveShape::Quad, {0, 0, 2}, m).object().setLayer(4);
  mirror.cullingMask = ~(1u << 4);  // the water is not in its own reflection
  frame();
  EXPECT_TRUE(near(centre(), {0.5f, 0, 0}));  // the red image, tinted

  TextureHandle old = rt.texture();
  rt.destroy();
  EXPECT_FALSE(mirror.targetTexture.valid());
  EXPECT_FALSE(textureAlive(old));
  RenderTexture bigger = RenderTexture::create({.width = 64, .height = 64});
  EXPECT_FALSE(mirror.targetTexture.valid());  // the new one does not answer for it
  EXPECT_FALSE(textureAlive(old));
  mirror.setEnabled(false);
  frame();
  EXPECT_TRUE(near(centre(), {0.5f, 1, 1}));  // white times the tint
  mirror.targetTexture = bigger;
  mirror.setEnabled(true);
  EXPECT_EQ(mirror.pixelWidth(), 64);
}

}  // namespace sb::render::test
