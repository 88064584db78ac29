// The water's mirror: its matrices against worked values, the hidden cameras and the
// shared texture it keeps, and what the water shows.
#include <ostream>

#include "SceneryFixture.h"

namespace seabed::testing {
namespace {

using sb::Mat4;
using sb::Vec3;
using sb::Vec4;
namespace render = sb::render;

struct SgnCase {
  float in;
  float want;
};
class Sgn : public ::testing::TestWithParam<SgnCase> {};
TEST_P(Sgn, GivesTheSideOfZero) {
  EXPECT_EQ(mirror::sgn(GetParam().in), GetParam().want);
}
INSTANTIATE_TEST_SUITE_P(Values, Sgn,
                         ::testing::Values(SgnCase{2.5f, 1}, SgnCase{1e-30f, 1}, SgnCase{-3, -1},
                                           SgnCase{0.0f, 0}, SgnCase{-0.0f, 0}));

TEST(ReflectionMatrix, OfAHorizontalPlaneFlipsHeightsAboutIt) {
  // The plane y = 2: normal up, d = -2.
  Mat4 m = mirror::reflectionMatrix({0, 1, 0, -2});
  const float want[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 4}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.at(r, c), want[r][c]) << r << "," << c;
  EXPECT_TRUE(nearVec(m.transformPoint({3, 7, -1}), {3, -3, -1}));
  EXPECT_TRUE(nearVec(m.transformPoint({5, 2, 9}), {5, 2, 9}));  // on the plane: stays
}

TEST(ReflectionMatrix, OfATiltedPlaneKeepsItsPointsAndMirrorsTheRest) {
  Vec3 n = Vec3(1, 1, 0).normalized();
  Mat4 m = mirror::reflectionMatrix({n.x, n.y, n.z, 0});
  EXPECT_TRUE(nearVec(m.transformPoint({1, -1, 4}), {1, -1, 4}));
  EXPECT_TRUE(nearVec(m.transformPoint({1, 1, 0}), {-1, -1, 0}));
}

// Clip-space depth of a view-space point.
float ndcZ(const Mat4& p, Vec3 v) {
  Vec4 c = p * Vec4(v, 1);
  return c.z / c.w;
}

struct ObliqueCase {
  const char* name;
  Vec4 plane;       // view space, visible side positive
  Vec3 onPlane[2];  // view-space points on it, in front of the camera
};
void PrintTo(const ObliqueCase& c, std::ostream* os) {
  *os << c.name;
}
class Oblique : public ::testing::TestWithParam<ObliqueCase> {};

TEST_P(Oblique, PutsTheNearPlaneOnTheClipPlaneAndKeepsTheFarCorner) {
  const ObliqueCase& oc = GetParam();
  Mat4 p = Mat4::perspective(60, 1.5f, 0.3f, 100);
  Mat4 o = mirror::obliqueMatrix(p, oc.plane);
  for (Vec3 v : oc.onPlane) EXPECT_NEAR(ndcZ(o, v), -1, 1e-3f) << "on the clip plane";
  // The far corner the plane's normal points to stays on the far plane.
  Vec4 cornerClip{mirror::sgn(oc.plane.x), mirror::sgn(oc.plane.y), 1, 1};
  Vec4 corner = p.inverse() * cornerClip;
  Vec3 cv{corner.x / corner.w, corner.y / corner.w, corner.z / corner.w};
  EXPECT_NEAR(ndcZ(o, cv), 1, 1e-3f) << "the far corner";
  // x, y and w rows are the projection's own.
  for (int c = 0; c < 4; ++c) {
    EXPECT_FLOAT_EQ(o.at(0, c), p.at(0, c));
    EXPECT_FLOAT_EQ(o.at(1, c), p.at(1, c));
    EXPECT_FLOAT_EQ(o.at(3, c), p.at(3, c));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Planes, Oblique,
    ::testing::Values(ObliqueCase{"facing_the_view_at_5", {0, 0, 1, -5}, {{0, 0, 5}, {1, -1, 5}}},
                      ObliqueCase{"water_below_the_eye", {0, 1, 0, 2}, {{0, -2, 10}, {3, -2, 20}}},
                      ObliqueCase{"tilted", {0.6f, 0, 0.8f, -8}, {{0, 0, 10}, {10, 3, 2.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraSpacePlane, IsTheWaterPushedAlongItsNormalInViewSpace) {
  // A camera 3 m up looking along +Z: the water y = 0 pushed up 0.07 is y = -2.93 in
  // view space.
  Mat4 view = Mat4::translate({0, -3, 0});
  Vec4 pl = mirror::cameraSpacePlane(view, {0, 0, 0}, {0, 1, 0}, 1, 0.07f);
  EXPECT_TRUE(nearVec(pl.xyz(), {0, 1, 0}));
  EXPECT_NEAR(pl.w, 2.93f, 1e-5f);
  Vec4 flipped = mirror::cameraSpacePlane(view, {0, 0, 0}, {0, 1, 0}, -1, 0.07f);
  EXPECT_TRUE(nearVec(flipped.xyz(), {0, -1, 0}));
  EXPECT_NEAR(flipped.w, -2.93f, 1e-5f);
}

TEST_F(SceneryTest, OneHiddenCameraPerViewerAndOneSharedTexture) {
  water();
  auto& a = camera("A", {0, 3, -10}, {20, 0, 0});
  frame();
  ASSERT_EQ(mirror->reflectionCameraCount(), 1);
  auto refl = mirror->reflectionCameraFor(a);
  ASSERT_TRUE(refl.alive());
  EXPECT_FALSE(refl->enabled());  // renders only when the water asks
  EXPECT_EQ(refl->object().name(), "Mirror Refl Camera id" +
                                       std::to_string(mirror->object().instanceId()) + " for " +
                                       std::to_string(a.object().instanceId()));
  EXPECT_EQ(refl->cullingMask & (1u << 4), 0u);
  EXPECT_EQ(refl->cullingMask | (1u << 4), 0xFFFFFFFFu);
  render::RenderTexture tex = mirror->reflectionTexture();
  ASSERT_TRUE(tex.valid());
  EXPECT_EQ(tex.width(), 256);
  EXPECT_EQ(tex.height(), 256);
  EXPECT_EQ(tex.depthBits(), 16);
  EXPECT_EQ(refl->targetTexture, tex);
  EXPECT_EQ(waterMat.texture("_ReflectionTex"), tex.texture());
  EXPECT_FALSE(render::invertCulling());

  // The same viewer again reuses its camera; a second viewer gets its own, and both
  // draw into the one texture.
  frame();
  EXPECT_EQ(mirror->reflectionCameraCount(), 1);
  auto& b = camera("B", {5, 4, -10}, {25, 0, 0}, false);
  frame();
  EXPECT_EQ(mirror->reflectionCameraCount(), 2);
  auto reflB = mirror->reflectionCameraFor(b);
  ASSERT_TRUE(reflB.alive());
  EXPECT_FALSE(reflB == refl);
  EXPECT_EQ(reflB->targetTexture, mirror->reflectionTexture());

  // Disabling takes both cameras and the texture away.
  sb::Object camA = refl->object(), camB = reflB->object();
  mirror->setEnabled(false);
  EXPECT_EQ(mirror->reflectionCameraCount(), 0);
  EXPECT_FALSE(mirror->reflectionTexture().valid());
  EXPECT_FALSE(tex.valid());
  frame();
  EXPECT_FALSE(camA.alive());
  EXPECT_FALSE(camB.alive());
}

TEST_F(SceneryTest, ANewTextureSizeRemakesTheTextureOnTheNextDraw) {
  water();
  camera("A", {0, 3, -10}, {20, 0, 0});
  frame();
  render::RenderTexture old = mirror->reflectionTexture();
  mirror->m_TextureSize = 512;
  frame();
  EXPECT_FALSE(old.valid());
  render::RenderTexture now = mirror->reflectionTexture();
  ASSERT_TRUE(now.valid());
  EXPECT_EQ(now.width(), 512);
  EXPECT_EQ(now.height(), 512);
  EXPECT_EQ(mirror->reflectionCameraCount(), 1);
}

struct SideCase {
  const char* name;
  bool backSide;
  float camHeight;
  float mirroredHeight;  // of the reflection camera's eye
};
void PrintTo(const SideCase& c, std::ostream* os) {
  *os << c.name;
}
class MirrorSide : public SceneryTest, public ::testing::WithParamInterface<SideCase> {};

// The plane is pushed 0.07 along the normal that faces the viewer, so the eye is
// mirrored about y = 0.07 from above and about y = -0.07 from below.
TEST_P(MirrorSide, ReflectsTheEyeAboutTheSideItLooksAt) {
  const SideCase& sc = GetParam();
  water();
  mirror->m_BackSide = sc.backSide;
  under->setEnabled(false);  // keep the side as set
  auto& cam = camera("A", {0, sc.camHeight, -10}, {sc.camHeight > 0 ? 20.0f : -20.0f, 0, 0});
  frame();
  auto refl = mirror->reflectionCameraFor(cam);
  ASSERT_TRUE(refl.alive());
  Vec3 eye = refl->worldToCameraMatrix().inverse().translation();
  EXPECT_TRUE(nearVec(eye, {0, sc.mirroredHeight, -10}, 1e-3f));
  // _ProjMatrix maps the water's points where the viewer sees them, 0..1.
  Mat4 pm = waterMat.matrix("_ProjMatrix");
  Vec3 onWater{2, 0, 10};
  Vec4 t = pm * Vec4(onWater, 1);
  Vec3 screen = cam.worldToScreenPoint(onWater);
  EXPECT_NEAR(t.x / t.w, screen.x / kWidth, 1e-3f);
  EXPECT_NEAR(t.y / t.w, screen.y / kHeight, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Sides, MirrorSide,
                         ::testing::Values(SideCase{"top", false, 3, -2.86f},
                                           SideCase{"underside", true, -3, 2.86f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A red box hangs above green water; the viewer looks down at the water in front of
// it. Where the box's mirror image lies the water turns red; without the box it
// shows the mirrored background.
TEST_F(SceneryTest, TheWaterMirrorsAnObjectAboveIt) {
  skipWithoutPixels();
  water();
  auto& cam = camera("A", {0, 2, -6}, {25, 0, 0});
  render::Material red = render::Material::create("Unlit");
  red.setMainColor(sb::Color(0.9f, 0.1f, 0.1f));
  sb::Object box = sb::Object::create("Box");
  box.transform().setPosition({0, 1.5f, 6});
  box.transform().setLocalScale({3, 1.5f, 0.5f});
  box.add<render::MeshRenderer>(render::Mesh::primitive(render::PrimitiveShape::Box), red);
  frame();
  Vec3 image = cam.worldToScreenPoint({0, -1.5f, 6});  // the box mirrored in y = 0
  sb::Color withBox = render::readPixel(static_cast<int>(image.x), static_cast<int>(image.y));
  EXPECT_GT(withBox.r, 0.7f);
  EXPECT_LT(withBox.g, 0.3f);
  box.setActive(false);
  frame();
  sb::Color without = render::readPixel(static_cast<int>(image.x), static_cast<int>(image.y));
  EXPECT_LT(without.r, 0.6f);
  EXPECT_NEAR(without.r, without.g, 0.05f);  // the grey background, mirrored
}

// Under the surface the water draws its variant without the reflection: nothing
// reads the mirror, so its camera does not draw; back above, it draws again.
TEST_F(SceneryTest, TheMirrorIsNotDrawnWhileNothingReadsIt) {
  skipWithoutPixels();
  water();
  camera("A", {0, 3, -10}, {20, 0, 0});
  auto mirrorPasses = [] {
    int n = 0;
    for (const auto& c : render::lastFrameStats().cameras)
      if (c.name.rfind("Mirror Refl Camera", 0) == 0) ++n;
    return n;
  };
  frame();
  EXPECT_EQ(mirrorPasses(), 1);
  waterMat.shader().setMaximumLOD(50);  // as the underwater switch sets it
  EXPECT_FALSE(waterMat.readsProperty("_ReflectionTex"));
  EXPECT_TRUE(waterMat.readsProperty("_MainTex"));
  frame();
  EXPECT_EQ(mirrorPasses(), 0);
  waterMat.shader().setMaximumLOD(100);
  EXPECT_TRUE(waterMat.readsProperty("_ReflectionTex"));
  frame();
  EXPECT_EQ(mirrorPasses(), 1);
}

}  // namespace
}  // namespace seabed::testing
