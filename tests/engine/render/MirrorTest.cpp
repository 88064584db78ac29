// A planar mirror the way the water surface makes one: from the water's draw hook a
// disabled camera renders the scene mirrored about the surface into a texture
// (world-to-camera matrix times a reflection, the viewer's projection, faces turned
// round), and the water shader shows that texture where _ProjMatrix puts each of its
// points: the pixel's own screen position.
#include <ostream>

#include "RenderFixture.h"

namespace sb::render::test {

namespace {

constexpr int kWaterLayer = 4;  // left out of the reflection
const Color kWaterColor{0.0f, 0.6f, 0.0f};
const Color kMirrorSky{0.1f, 0.2f, 0.9f};
const Color kSign{0.9f, 0.1f, 0.1f};

// Mirrors whatever camera draws its water about the plane y = (its height).
class Mirror : public Component, public DrawHook {
  SB_COMPONENT(Mirror)
 public:
  bool turnFaces = true;
  Ref<Camera> reflection;
  RenderTexture texture;
  int hookCalls = 0;

  void onWillDraw(Camera& cam) override {
    ++hookCalls;
    if (!reflection) {
      texture = RenderTexture::create(
          {.width = 128, .height = 128, .depthBits = 16, .name = "__Mirror", .powerOfTwo = true});
      Object o = Object::create("Mirror Camera");
      auto& r = o.add<Camera>();
      r.setEnabled(false);  // renders only when asked
      r.clearMode = ClearMode::Color;
      r.backgroundColor = kMirrorSky;
      r.targetTexture = texture;
      r.cullingMask = ~(1u << kWaterLayer);
      reflection = Ref<Camera>(r);
    }
    float h = transform().position().y;
    // Reflection about y = h: y -> 2h - y.
    Mat4 m = Mat4::translate({0, h, 0}) * Mat4::scale({1, -1, 1}) * Mat4::translate({0, -h, 0});
    reflection->setWorldToCameraMatrix(cam.worldToCameraMatrix() * m);
    reflection->setProjectionMatrix(cam.projectionMatrix());
    bool was = invertCulling();
    if (turnFaces) setInvertCulling(true);
    reflection->renderOnce();
    setInvertCulling(was);
    Material water = object().get<MeshRenderer>()->sharedMaterial();
    water.setTexture("_ReflectionTex", texture.texture());
    // Object space (the unscaled plane) to the reflection texture: the viewer's
    // screen position, from 0 to 1.
    Mat4 toTexture = Mat4::translate({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f});
    water.setMatrix("_ProjMatrix", toTexture * cam.projectionMatrix() * cam.worldToCameraMatrix() *
                                       transform().localToWorld());
  }
};
SB_REFLECT(Mirror) {}

struct MirrorCase {
  const char* name;
  bool turnFaces;
  bool signInWater;  // the one-sided sign shows in the reflection
};
void PrintTo(const MirrorCase& c, std::ostream* os) {
  *os << c.name;
}

class MirrorPass : public RenderTest, public ::testing::WithParamInterface<MirrorCase> {};

}  // namespace

// A one-sided sign stands above the water facing the viewer. Its mirror image
// faces the viewer too, but only with the faces turned round does it survive
// culling: the mirror flips the winding of everything it draws.
TEST_P(MirrorPass, WaterShowsTheSceneMirroredAboutItsSurface) {
  const MirrorCase& mc = GetParam();
  Camera& cam = makeCamera("Main", {0, 1, 0}, Color::black(), {15, 0, 0});

  Material water = Material::create("Water");
  water.setColor("_Color", kWaterColor);
  water.setFloat("_ReflectionStrength", 1);
  auto& surface = makeShape("Water", PrimitiveShape::Plane, {0, 0, 5}, water);
  surface.object().setLayer(kWaterLayer);
  auto& mirror = surface.object().add<Mirror>();
  mirror.turnFaces = mc.turnFaces;

  auto& sign = makeShape("Sign", PrimitiveShape::Quad, {0, 1, 6}, unlit(kSign));
  sign.object().transform().setLocalScale({2, 1, 1});
  frame();

  EXPECT_EQ(mirror.hookCalls, 1);  // the reflection camera does not draw the water
  EXPECT_FALSE(invertCulling());
  auto pixel = [&](Vec3 world) {
    Vec3 p = cam.worldToScreenPoint(world);
    return readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_TRUE(near(pixel({0, 1, 6}), kSign)) << "the sign itself";
  // Off to the side the water shows the mirrored sky.
  EXPECT_TRUE(near(pixel({3, -1, 6}), kMirrorSky)) << "beside the reflection";
  Color image = pixel({0, -1, 6});  // where the sign's image lies, seen in the water
  if (mc.signInWater)
    EXPECT_TRUE(near(image, kSign)) << "its image in the water";
  else
    EXPECT_TRUE(near(image, kMirrorSky)) << "culled from the reflection";
  // The reflection texture holds the sign's image exactly when the water shows it.
  Image refl = readImage(mirror.texture);
  bool holdsSign = false;
  for (int y = 0; y < refl.height; ++y)
    for (int x = 0; x < refl.width; ++x) holdsSign = holdsSign || near(refl.pixel(x, y), kSign);
  EXPECT_EQ(holdsSign, mc.signInWater);
}

INSTANTIATE_TEST_SUITE_P(Culling, MirrorPass,
                         ::testing::Values(MirrorCase{"faces_turned", true, true},
                                           MirrorCase{"faces_not_turned", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without its reflection (the water shader's cheaper variant under the surface) the
// water shows its own colour only.
TEST_F(RenderTest, WaterAtTheLowerLodLeavesTheReflectionOut) {
  Camera& cam = makeCamera("Main", {0, 1, 0}, Color::black(), {15, 0, 0});
  Material water = Material::create("Water");
  water.setColor("_Color", kWaterColor);
  water.setFloat("_ReflectionStrength", 1);
  auto& surface = makeShape("Water", PrimitiveShape::Plane, {0, 0, 5}, water);
  surface.object().setLayer(kWaterLayer);
  surface.object().add<Mirror>();
  makeShape("Sign", PrimitiveShape::Quad, {0, 1, 6}, unlit(kSign));
  water.shader().setMaximumLOD(50);
  frame();
  water.shader().setMaximumLOD(0x7fffffff);
  Vec3 p = cam.worldToScreenPoint({0, -1, 6});
  EXPECT_TRUE(near(readPixel(static_cast<int>(p.x), static_cast<int>(p.y)), kWaterColor));
}

}  // namespace sb::render::test
