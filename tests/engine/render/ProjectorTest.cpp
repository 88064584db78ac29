// Projectors add their "_ShadowTex" to the surfaces inside their frustum.
#include "RenderFixture.h"

namespace sb::render::test {

namespace {

class ProjectorScene : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    // Looking straight down on a grey floor 10 m wide.
    makeCamera("Cam", {0, 10, 0}, Color::black(), {90, 0, 0});
    floor = &makeShape("Floor", PrimitiveShape::Plane, {0, 0, 0}, unlit(Color::gray()));
    Object p = Object::create("Caustics");
    p.transform().setPosition({0, 5, 0});
    p.transform().setEulerAngles({90, 0, 0});  // shining down
    projector = &p.add<Projector>();
    projector->orthographic = true;
    projector->orthographicSize = 1;  // a 2 x 2 m patch under it
    projector->farClipPlane = 20;
    projector->material = Material::create("Projector");
    projector->material.setTexture("_ShadowTex", createTexture(4, 4, {0.4f, 0, 0, 1}));
  }
  MeshRenderer* floor = nullptr;
  Projector* projector = nullptr;
};

}  // namespace

TEST_F(ProjectorScene, ProjectorLightsItsPatchOfTheReceiverOnly) {
  frame();
  EXPECT_TRUE(near(centre(), {0.9f, 0.5f, 0.5f}));  // grey 0.5 plus red 0.4
  // 4 m from the centre: outside the 2 x 2 m patch, still on the floor.
  Color outside = readPixel(kWidth / 2 + 40, kHeight / 2);
  EXPECT_TRUE(near(outside, Color::gray()));
}

TEST_F(ProjectorScene, ChangingTheSharedMaterialsTextureChangesTheProjection) {
  frame();
  projector->material.setTexture("_ShadowTex", createTexture(4, 4, {0, 0, 0.3f, 1}));
  frame();
  EXPECT_TRUE(near(centre(), {0.5f, 0.5f, 0.8f}));
}

TEST_F(ProjectorScene, IgnoredLayersAndDisabledProjectorsLeaveTheReceiverAlone) {
  floor->object().setLayer(5);
  projector->ignoreLayers = 1u << 5;
  frame();
  EXPECT_TRUE(near(centre(), Color::gray()));
  projector->ignoreLayers = 0;
  projector->setEnabled(false);
  frame();
  EXPECT_TRUE(near(centre(), Color::gray()));
}

TEST_F(ProjectorScene, ReceiverBeyondTheFarPlaneGetsNothing) {
  projector->farClipPlane = 4;  // the floor is 5 m below
  frame();
  EXPECT_TRUE(near(centre(), Color::gray()));
}

}  // namespace sb::render::test

namespace sb::render::test {

TEST_F(ProjectorScene, FogSwallowsTheProjectedLightLikeTheSurfaceUnderIt) {
  // The floor is 10 m from the camera: at density 0.1 a third of its own colour
  // is left (exp(-1)), and so is a third of the projected light.
  settings().fog = true;
  settings().fogDensity = 0.1f;
  settings().fogColor = {0, 0, 0.2f, 1};
  frame();
  float keep = std::exp(-1.0f);
  auto fogged = [&](Color c) { return Color{c.r * keep, c.g * keep, 0.2f + (c.b - 0.2f) * keep}; };
  EXPECT_TRUE(near(centre(), fogged({0.9f, 0.5f, 0.5f})));
  EXPECT_TRUE(near(readPixel(kWidth / 2 + 40, kHeight / 2), fogged(Color::gray())));
}

}  // namespace sb::render::test
