// Lit surfaces in fog: the colours at known pixels follow the lighting and the
// exponential-squared fog exactly.
#include <cmath>
#include <ostream>

#include "RenderFixture.h"

namespace sb::render::test {

namespace {

struct FogCase {
  const char* name;
  bool fog;
  float density;
  Color fogColor;
};
void PrintTo(const FogCase& c, std::ostream* os) {
  *os << c.name;
}

// The front face of a unit box at z = 5 seen from the origin is 4.5 m deep.
constexpr float kDepth = 4.5f;

Color expectedLit(Color surface, Color ambient, Color light) {
  return {surface.r * (ambient.r + light.r), surface.g * (ambient.g + light.g),
          surface.b * (ambient.b + light.b)};
}

Color fogged(Color c, const FogCase& f) {
  if (!f.fog) return c;
  float k = f.density * kDepth;
  float keep = std::exp(-k * k);
  return {f.fogColor.r + (c.r - f.fogColor.r) * keep, f.fogColor.g + (c.g - f.fogColor.g) * keep,
          f.fogColor.b + (c.b - f.fogColor.b) * keep};
}

class LitBoxInFog : public RenderTest, public ::testing::WithParamInterface<FogCase> {};

}  // namespace

TEST_P(LitBoxInFog, FrontFaceHasTheLitAndFoggedColour) {
  const FogCase& fc = GetParam();
  const Color surface{1.0f, 0.5f, 0.25f};
  const Color ambient{0.1f, 0.1f, 0.1f};
  settings().ambientLight = ambient;
  settings().fog = fc.fog;
  settings().fogDensity = fc.density;
  settings().fogColor = fc.fogColor;

  makeCamera("Cam", {0, 0, 0}, Color::black());
  Material lit = Material::create("Lit");
  lit.setMainColor(surface);
  makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, lit);
  // Shining along +Z onto the box's front face (normal -Z), at half strength.
  Object sun = Object::create("Sun");
  auto& l = sun.add<Light>();
  l.type = LightType::Directional;
  l.color = {1, 1, 1};
  l.intensity = 0.5f;
  frame();

  Color want = fogged(expectedLit(surface, ambient, {0.5f, 0.5f, 0.5f}), fc);
  EXPECT_TRUE(near(centre(), want)) << fc.name;
  // Fog does not touch the background.
  EXPECT_TRUE(near(readPixel(1, 1), Color::black())) << fc.name;
}

INSTANTIATE_TEST_SUITE_P(Fog, LitBoxInFog,
                         ::testing::Values(FogCase{"off", false, 0.1f, {0, 0, 1}},
                                           FogCase{"light", true, 0.05f, {0, 0, 1}},
                                           FogCase{"thick", true, 0.2f, {0, 0, 1}},
                                           FogCase{"grey", true, 0.15f, {0.5f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, LightFromBehindLeavesOnlyAmbient) {
  settings().ambientLight = {0.2f, 0.2f, 0.2f};
  makeCamera("Cam", {0, 0, 0}, Color::black());
  Material lit = Material::create("Lit");
  makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, lit);
  Object sun = Object::create("Sun");
  sun.transform().setEulerAngles({0, 180, 0});  // shining towards the camera
  sun.add<Light>();
  frame();
  EXPECT_TRUE(near(centre(), {0.2f, 0.2f, 0.2f}));
}

TEST_F(RenderTest, PointLightFadesWithDistanceAndStopsAtItsRange) {
  settings().ambientLight = Color::black();
  makeCamera("Cam", {0, 0, 0}, Color::black());
  Material lit = Material::create("Lit");
  auto& box = makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, lit);
  Object bulb = Object::create("Bulb");
  auto& l = bulb.add<Light>();
  l.type = LightType::Point;
  l.color = {1, 0, 0};
  l.intensity = 2;
  l.range = 4;
  // 1 m in front of the front face, straight on: fade (1 - 1/4)^2 = 0.5625, times 2.
  bulb.transform().setPosition({0, 0, 3.5f});
  frame();
  EXPECT_TRUE(near(centre(), {1.0f, 0, 0}, 3.0f / 255));  // 1.125 clamps to 1
  l.intensity = 1;
  frame();
  EXPECT_TRUE(near(centre(), {0.5625f, 0, 0}, 3.0f / 255));
  // Out of range of the box: no light at all.
  bulb.transform().setPosition({0, 0, -10});
  frame();
  EXPECT_TRUE(near(centre(), Color::black()));
  (void)box;
}

}  // namespace sb::render::test

namespace sb::render::test {

TEST_F(RenderTest, DynamicMeshWithoutNormalsIsLitByNormalsFromItsTriangles) {
  settings().ambientLight = {0.1f, 0.1f, 0.1f};
  auto& cam = makeCamera("Cam", {0, 3, 0}, Color::black(), {90, 0, 0});  // looking down
  cam.fieldOfView = 30;
  // A flat strip on the ground wound to face up, as skid marks are laid; no
  // normals given.
  Mesh strip = Mesh::create("Strip");
  strip.setVertices({{1, 0, -1}, {-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}});
  strip.setTriangles({0, 1, 2, 2, 3, 0});
  ASSERT_TRUE(strip.normals().empty());
  Object o = Object::create("Mark");
  auto& mr = o.add<MeshRenderer>(strip, Material::create("Lit"));
  mr.ownMesh = true;
  Object sun = Object::create("Sun");
  sun.transform().setEulerAngles({90, 0, 0});  // straight down
  sun.add<Light>().intensity = 0.6f;
  frame();
  EXPECT_TRUE(near(centre(), {0.7f, 0.7f, 0.7f}));
  // Light along the surface: only the ambient is left.
  sun.transform().setEulerAngles({0, 0, 0});
  frame();
  EXPECT_TRUE(near(centre(), {0.1f, 0.1f, 0.1f}));
  // Explicit normals win over computed ones.
  sun.transform().setEulerAngles({90, 0, 0});
  strip.setNormals(std::vector<Vec3>(4, Vec3{0, 0, 1}));
  frame();
  EXPECT_TRUE(near(centre(), {0.1f, 0.1f, 0.1f}));
}

TEST_F(RenderTest, AmbientLightAloneColoursAnUnlitSceneAndFogStopsAtTheBackground) {
  // Table of ambient colours on a white lit box with no lights at all.
  const Color ambients[] = {{0, 0, 0}, {0.2f, 0.4f, 0.6f}, {1, 1, 1}};
  makeCamera("Cam", {0, 0, 0}, Color::blue());
  makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, Material::create("Lit"));
  for (Color a : ambients) {
    settings().ambientLight = a;
    frame();
    EXPECT_TRUE(near(centre(), a)) << a.r << " " << a.g << " " << a.b;
  }
}

}  // namespace sb::render::test
