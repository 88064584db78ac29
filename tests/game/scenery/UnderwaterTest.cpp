// The switch between above and under the water, and the camera's underwater look.
#include <ostream>

#include "SceneryFixture.h"
#include "game/scenery/UnderwaterEffect.h"

namespace seabed::testing {
namespace {

using sb::Color;
using sb::Vec3;
using sb::Vec4;
namespace render = sb::render;

// Takes a camera through the water's surface and checks everything that Underwater switches: the
// fog, the side the mirror works on, the hidden objects, the bubbles' tint, the water shader's LOD
// and the camera's own effect. The first test asks IsUnderwater directly, while the others run
// frames and let the switch happen there. Tests leave marks in the shared render settings between
// frames to tell a single switch from one repeated in every frame. The last test reads pixels to
// see the combined result.
struct HeightCase {
  const char* name;
  float camHeight;
  bool under;
};
void PrintTo(const HeightCase& c, std::ostream* os) {
  *os << c.name;
}
class UnderHeight : public SceneryTest, public ::testing::WithParamInterface<HeightCase> {};

// The offset is 0.001 and the comparison is strict: with the water at 0 a camera at -0.001 still
// counts as above, and one at -0.0011 as under.
TEST_P(UnderHeight, CountsTheCameraUnderOnlyBelowTheSurfaceMinusTheOffset) {
  water(0);
  auto& cam = camera("Cam", {0, GetParam().camHeight, 0});
  EXPECT_EQ(under->IsUnderwater(cam), GetParam().under);
}
INSTANTIATE_TEST_SUITE_P(Heights, UnderHeight,
                         ::testing::Values(HeightCase{"well_above", 2, false},
                                           HeightCase{"at_the_surface", 0, false},
                                           HeightCase{"surface_minus_offset", -0.001f, false},
                                           HeightCase{"a_little_lower", -0.0011f, true},
                                           HeightCase{"deep", -8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Matches x, y, z, w with r, g, b, a. The comparison is strict, so unlike nearVec a tolerance of 0
// can never pass.
bool near4(Vec4 a, Color b, float tol = 1e-5f) {
  return std::fabs(a.x - b.r) < tol && std::fabs(a.y - b.g) < tol && std::fabs(a.z - b.b) < tol &&
         std::fabs(a.w - b.a) < tol;
}

TEST_F(SceneryTest, DivingAndSurfacingSwitchTheWorldOnce) {
  water(0);
  auto& cam = camera("Cam", {0, 3, 0}, {30, 0, 0});
  render::settings().fogDensity = 0.005f;
  frame();
  EXPECT_FALSE(under->isUnder());
  EXPECT_FALSE(stuff.activeSelf());  // nothing switched on the way up from the start
  // The shader's limit is set on the first frame even though no switch has taken place; it is 100
  // above the water and 50 below.
  EXPECT_EQ(waterMat.shader().maximumLOD(), 100);

  cam.transform().setPosition({0, -3, 0});
  // A negative x angle looks up, so the camera faces the surface from below as it did from above.
  cam.transform().setEulerAngles({-30, 0, 0});
  frame();
  EXPECT_TRUE(under->isUnder());
  EXPECT_FLOAT_EQ(render::settings().fogDensity, 0.05f);
  EXPECT_EQ(render::settings().fogColor, Color(0, 0, 1, 1));
  EXPECT_TRUE(mirror->m_BackSide);
  EXPECT_TRUE(stuff.activeSelf());
  EXPECT_TRUE(stuff.child(0).activeSelf());
  EXPECT_TRUE(near4(bubbles.vector("_TintColor"), {0.27f, 0.27f, 0.27f, 1}));
  EXPECT_EQ(waterMat.shader().maximumLOD(), 50);
  auto fx = cam.object().get<UnderwaterEffect>();
  ASSERT_TRUE(fx.alive()) << "the main camera gets an effect on its first dive";
  EXPECT_TRUE(fx->enabled());
  EXPECT_TRUE(fx->m_UnderwaterShader.valid());

  // Staying under: the fog is not set again.
  render::settings().fogDensity = 0.2f;
  frames(3);
  EXPECT_FLOAT_EQ(render::settings().fogDensity, 0.2f);

  cam.transform().setPosition({0, 3, 0});
  cam.transform().setEulerAngles({30, 0, 0});
  frame();
  EXPECT_FALSE(under->isUnder());
  EXPECT_FLOAT_EQ(render::settings().fogDensity, 0.005f);
  EXPECT_EQ(render::settings().fogColor, under->envFogColor);
  EXPECT_FALSE(mirror->m_BackSide);
  EXPECT_FALSE(stuff.activeSelf());
  EXPECT_FALSE(stuff.child(0).activeSelf());
  EXPECT_TRUE(near4(bubbles.vector("_TintColor"), {5 / 255.0f, 5 / 255.0f, 5 / 255.0f, 1}));
  EXPECT_EQ(waterMat.shader().maximumLOD(), 100);
  // Surfacing turns the effect off but leaves it on the camera, and the handle taken during the
  // dive still reaches it.
  EXPECT_FALSE(fx->enabled());
}

TEST_F(SceneryTest, OnlyTheMainCameraGetsAnAddedEffect) {
  water(0);
  // Both cameras are under water, so the tag is what separates them.
  auto& other = camera("Other", {2, -3, 0}, {-30, 0, 0}, false);
  auto& main = camera("Main", {0, -3, 0}, {-30, 0, 0}, true);
  frame();
  EXPECT_TRUE(main.object().get<UnderwaterEffect>().alive());
  EXPECT_FALSE(other.object().get<UnderwaterEffect>().alive());
}

TEST_F(SceneryTest, TheEffectSetsItsColoursBeforeItsTwoPasses) {
  water(0);
  auto& cam = camera("Cam", {0, -3, 0}, {-30, 0, 0});
  auto& fx = cam.object().add<UnderwaterEffect>();
  // The effect is added by hand here, before any dive, so the test hands it the shader itself.
  fx.m_UnderwaterShader = render::Shader::find("Underwater");
  frames(2);
  render::Material m = fx.material();
  ASSERT_TRUE(m.valid());
  EXPECT_EQ(m.color("_DepthColor"), Color(0.086f, 0.216f, 0.714f, 1.0f));
  EXPECT_FLOAT_EQ(m.getFloat("_UnderwaterColorFade"), 0.125f);
  // The second pass, along y, is the last to run.
  EXPECT_TRUE(near4(m.vector("offsets"), {0, 1, 0, 0}));
}

// A grey wall 15 m ahead: seen from above the water it keeps its own grey; from
// below, the fog and the effect turn it blue.
TEST_F(SceneryTest, UnderWaterTheSameSpotTurnsBlueAndFoggy) {
  skipWithoutPixels();
  render::Material grey = render::Material::create("Unlit");
  // With equal channels, any gap between red and blue in the picture comes from the fog and the
  // effect, not from the wall.
  grey.setMainColor(Color(0.6f, 0.6f, 0.6f));
  sb::Object wall = sb::Object::create("Wall");
  wall.transform().setPosition({0, 0, 15});
  wall.transform().setLocalScale({40, 40, 1});
  wall.add<render::MeshRenderer>(render::Mesh::primitive(render::PrimitiveShape::Box), grey);
  sb::Object surface = water(-5);
  auto& cam = camera("Cam", {0, 0, 0});
  cam.object().add<UnderwaterEffect>().m_UnderwaterShader = render::Shader::find("Underwater");
  under->skyFogDensity = 0.005f;
  render::settings().fogDensity = 0.005f;
  frames(2);
  Color above = render::readPixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(above.r, above.b, 0.05f);

  // Raising the water to 5 puts the camera 5 m under without moving it, so the same pixel still
  // looks at the same spot on the wall.
  surface.transform().setPosition({0, 5, 0});
  frames(2);
  ASSERT_TRUE(under->isUnder());
  Color below = render::readPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(below.b, below.r + 0.4f);
  EXPECT_GT(below.b, below.g + 0.3f);
  // Blue standing out is not enough: red has to drop against the view from above, which shows that
  // the wall's own grey is being covered.
  EXPECT_LT(below.r, above.r - 0.3f);
}

}  // namespace
}  // namespace seabed::testing
