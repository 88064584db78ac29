// Headless runs with the same seed and frame time draw the same pixels, byte for
// byte: particles, lights, fog, a projector, a camera into a texture and an image
// effect all take part.
#include "RenderFixture.h"

namespace sb::render::test {

namespace {

class Darken : public Component, public ImageEffect {
  SB_COMPONENT(Darken)
 public:
  Material mat = Material::create("ColorAdjust");
  void onAfterImage(RenderTexture src, RenderTexture dst) override {
    RenderTexture t = RenderTexture::getTemporary(src.width(), src.height());
    mat.setColor("_Color", {0.9f, 0.9f, 0.9f, 1});
    blit(src, t, mat, 0);
    blit(t, dst);
    RenderTexture::releaseTemporary(t);
  }
};
SB_REFLECT(Darken) {}

class Determinism : public RenderTest {
 protected:
  // The screen and the extra camera's texture after 40 frames with this seed.
  std::pair<Image, Image> run(uint64_t seed) {
    engine::reset();
    renderer_ = addRenderSubsystems({.headless = true, .width = kWidth, .height = kHeight});
    random::seed(seed);
    settings().fog = true;
    settings().fogDensity = 0.05f;
    settings().fogColor = {0.1f, 0.2f, 0.6f, 1};

    auto& cam = makeCamera("Cam", {0, 2, -4}, Color::black(), {15, 0, 0});
    cam.object().add<Darken>();
    RenderTexture rt = RenderTexture::create({.width = 32, .height = 32});
    auto& top = makeCamera("Top", {0, 8, 4}, Color::gray(), {90, 0, 0});
    top.targetTexture = rt;

    Object sun = Object::create("Sun");
    sun.transform().setEulerAngles({40, 20, 0});
    sun.add<Light>().intensity = 0.8f;
    Material floor = Material::create("Lit");
    makeShape("Floor", PrimitiveShape::Plane, {0, 0, 4}, floor);
    Material box = Material::create("Lit");
    box.setMainColor({0.8f, 0.3f, 0.2f, 1});
    makeShape("Box", PrimitiveShape::Box, {0.5f, 0.5f, 4}, box);

    Object caustics = Object::create("Caustics");
    caustics.transform().setPosition({0, 6, 4});
    caustics.transform().setEulerAngles({90, 0, 0});
    auto& p = caustics.add<Projector>();
    p.material = Material::create("Projector");
    p.material.setTexture("_ShadowTex", createTexture(4, 4, {0.2f, 0.2f, 0, 1}));

    Object smoke = Object::create("Smoke");
    smoke.transform().setPosition({-1, 0.2f, 3});
    smoke.transform().setEulerAngles({-70, 0, 0});
    auto& ps = smoke.add<ParticleSystem>();
    ps.emissionRate = 40;
    ps.startSpeed = 2;
    ps.startSize = 0.3f;
    ps.coneAngle = 30;
    ps.startColor = {1, 1, 1, 0.8f};

    for (int i = 0; i < 40; ++i) frame();
    return {readImage(), readImage(rt)};
  }
};

}  // namespace

TEST_F(Determinism, SameSeedAndFrameTimeGiveTheSamePixels) {
  auto a = run(7);
  auto b = run(7);
  ASSERT_FALSE(a.first.empty());
  EXPECT_TRUE(a.first.rgba == b.first.rgba) << "the screen differs between two runs";
  EXPECT_TRUE(a.second.rgba == b.second.rgba) << "the camera texture differs between two runs";
  // The particles really are in the picture: another seed moves them.
  auto c = run(8);
  EXPECT_FALSE(a.first.rgba == c.first.rgba);
}

}  // namespace sb::render::test
