// Draw hooks, camera order, disabled cameras drawing on request, culling and
// clear modes.
#include "RenderFixture.h"

namespace sb::render::test {

namespace {

// Records every camera that is about to draw its object.
class DrawLog : public Component, public DrawHook {
  SB_COMPONENT(DrawLog)
 public:
  std::vector<std::string> cameras;
  std::vector<std::string> currents;
  std::function<void(Camera&)> extra;
  void onWillDraw(Camera& cam) override {
    cameras.push_back(cam.object().name());
    auto cur = Camera::current();
    currents.push_back(cur ? cur->object().name() : "none");
    if (extra) extra(cam);
  }
};
SB_REFLECT(DrawLog) {}

Color readAt(RenderTexture rt, int x, int y) {
  return readImage(rt).pixel(x, y);
}

}  // namespace

TEST_F(RenderTest, DrawHookRunsOncePerCameraThatDrawsTheObject) {
  auto& a = makeCamera("A", {0, 0, 0}, Color::black());
  auto& b = makeCamera("B", {0, 0, -2}, Color::black());
  b.depth = -1;  // draws first
  b.targetTexture = RenderTexture::create({.width = 32, .height = 32});
  makeCamera("LooksAway", {0, 0, 0}, Color::black(), {0, 180, 0});
  auto& masked = makeCamera("Masked", {0, 0, 0}, Color::black());
  masked.cullingMask = ~(1u << 3);
  auto& box = makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, unlit(Color::red()));
  box.object().setLayer(3);
  // Two renderers on one object still get one hook call per camera.
  box.object().add<MeshRenderer>(Mesh::primitive(PrimitiveShape::Sphere), unlit(Color::red()));
  auto& log = box.object().add<DrawLog>();
  (void)a;
  frame();
  EXPECT_EQ(log.cameras, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(log.currents, log.cameras);
  log.cameras.clear();
  frame();
  EXPECT_EQ(log.cameras.size(), 2u);
  EXPECT_FALSE(Camera::current());  // nobody draws between frames
}

TEST_F(RenderTest, DrawHookDoesNotRunForADisabledRendererOrInactiveObject) {
  makeCamera("A", {0, 0, 0}, Color::black());
  auto& box = makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, unlit(Color::red()));
  auto& log = box.object().add<DrawLog>();
  box.setEnabled(false);
  frame();
  EXPECT_TRUE(log.cameras.empty());
  EXPECT_TRUE(near(centre(), Color::black()));
  box.setEnabled(true);
  frame();
  EXPECT_EQ(log.cameras.size(), 1u);
  EXPECT_TRUE(box.isVisible());
}

TEST_F(RenderTest, CullingMaskLeavesOutLayersAndDepthOrdersCameras) {
  auto& low = makeCamera("Low", {0, 0, 0}, Color::blue());
  auto& high = makeCamera("High", {0, 0, 0}, Color::green());
  high.clearMode = ClearMode::Depth;  // draws over Low's image
  high.depth = 5;
  low.depth = 1;
  auto& box = makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, unlit(Color::red()));
  box.object().setLayer(2);
  high.cullingMask = ~(1u << 2);
  low.cullingMask = 1u << 2;
  frame();
  // Low drew the box on blue; High cleared only depth and drew nothing of layer 2.
  EXPECT_TRUE(near(centre(), Color::red()));
  EXPECT_TRUE(near(readPixel(1, 1), Color::blue()));
  // Swap the depths: Low clears colour last and wipes High's work; the box stays.
  high.clearMode = ClearMode::Color;
  low.depth = 10;
  frame();
  EXPECT_TRUE(near(readPixel(1, 1), Color::blue()));
  EXPECT_TRUE(near(centre(), Color::red()));
  // Nothing: keeps what the screen holds (black at the start of each frame).
  low.enabled();
  low.setEnabled(false);
  high.clearMode = ClearMode::Nothing;
  frame();
  EXPECT_TRUE(near(readPixel(1, 1), Color::black()));
}

TEST_F(RenderTest, DisabledCameraDrawsOnlyWhenAskedAndOnlyOnce) {
  RenderTexture rt = RenderTexture::create({.width = 16, .height = 16});
  auto& cam = makeCamera("Mirror", {0, 0, 0}, Color::red());
  cam.targetTexture = rt;
  cam.setEnabled(false);
  auto& box = makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, unlit(Color::green()));
  auto& log = box.object().add<DrawLog>();
  frame();
  EXPECT_TRUE(log.cameras.empty());
  EXPECT_TRUE(near(readAt(rt, 1, 1), Color::clear()));
  cam.renderOnce();
  frame();
  EXPECT_EQ(log.cameras, std::vector<std::string>{"Mirror"});
  EXPECT_TRUE(near(readAt(rt, 1, 1), Color::red()));
  EXPECT_TRUE(near(readAt(rt, 8, 8), Color::green()));
  cam.backgroundColor = Color::blue();
  frame();
  EXPECT_EQ(log.cameras.size(), 1u);
  EXPECT_TRUE(near(readAt(rt, 1, 1), Color::red()));  // not drawn again
}

TEST_F(RenderTest, CameraRenderedFromADrawHookDrawsAtOnceNestedInside) {
  RenderTexture rt = RenderTexture::create({.width = 16, .height = 16});
  auto& mirror = makeCamera("Mirror", {0, 0, 0}, Color::red());
  mirror.targetTexture = rt;
  mirror.setEnabled(false);
  makeCamera("Main", {0, 0, 0}, Color::black());
  Material water = unlit(Color::green());
  auto& box = makeShape("Water", PrimitiveShape::Box, {0, 0, 5}, water);
  auto& log = box.object().add<DrawLog>();
  Color seenInHook;
  bool inside = false;
  log.extra = [&](Camera& cam) {
    if (inside || cam.object().name() != "Main") return;
    inside = true;
    mirror.renderOnce();  // draws now, so the texture is ready for the water
    inside = false;
    seenInHook = readAt(rt, 1, 1);
    water.setMainColor(Color::white());
    water.setMainTexture(rt.texture());
  };
  frame();
  EXPECT_EQ(log.cameras, (std::vector<std::string>{"Main", "Mirror"}));
  EXPECT_EQ(log.currents, (std::vector<std::string>{"Main", "Mirror"}));
  EXPECT_TRUE(near(seenInHook, Color::red()));
  // The water shows the mirror's image of itself, drawn green before the hook
  // turned it white.
  EXPECT_TRUE(near(centre(), Color::green()));
}

TEST_F(RenderTest, SkyboxClearDrawsTheSkyAndCameraSkyboxWins) {
  auto& cam = makeCamera("Cam", {0, 0, 0}, Color::black());
  cam.clearMode = ClearMode::Skybox;
  cam.fieldOfView = 90;
  Material sky = Material::create("Skybox");
  sky.setColor("_SkyColor", Color::blue());
  sky.setColor("_HorizonColor", Color::white());
  sky.setColor("_GroundColor", Color::green());
  settings().skybox = sky;
  frame();
  Color top = readPixel(kWidth / 2, kHeight - 1), bottom = readPixel(kWidth / 2, 0);
  EXPECT_GT(top.b, top.r + 0.2f);        // towards the sky colour
  EXPECT_GT(bottom.g, bottom.b + 0.2f);  // towards the ground colour
  Material own = Material::create("Skybox");
  own.setColor("_SkyColor", Color::red());
  own.setColor("_HorizonColor", Color::red());
  own.setColor("_GroundColor", Color::red());
  cam.object().add<Skybox>().material = own;
  frame();
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight - 1), Color::red()));
  // Without any sky material the background colour shows.
  cam.object().get<Skybox>()->setEnabled(false);
  settings().skybox = {};
  frame();
  EXPECT_TRUE(near(centre(), Color::black()));
}

TEST_F(RenderTest, CustomMatricesReplaceThePoseUntilReset) {
  auto& cam = makeCamera("Cam", {0, 0, 0}, Color::black());
  makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, unlit(Color::red()));
  // Look from x = 100: the box is out of view.
  cam.setWorldToCameraMatrix(Mat4::translate({-100, 0, 0}));
  frame();
  EXPECT_TRUE(near(centre(), Color::black()));
  cam.resetWorldToCameraMatrix();
  // A projection that squeezes the view a lot: the box fills the screen.
  cam.setProjectionMatrix(Mat4::perspective(5, cam.aspect(), 0.3f, 100));
  frame();
  EXPECT_TRUE(near(readPixel(1, 1), Color::red()));
  cam.resetProjectionMatrix();
  frame();
  EXPECT_TRUE(near(readPixel(1, 1), Color::black()));
  EXPECT_TRUE(near(centre(), Color::red()));
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledOneTaggedSo) {
  auto& a = makeCamera("A", {0, 0, 0}, Color::black());
  auto& b = makeCamera("B", {0, 0, 0}, Color::black());
  EXPECT_FALSE(Camera::main());
  b.object().setTag("MainCamera");
  a.object().setTag("MainCamera");
  EXPECT_EQ(Camera::main()->object().name(), "A");
  a.setEnabled(false);
  EXPECT_EQ(Camera::main()->object().name(), "B");
}

TEST_F(RenderTest, ScreenPointsAndRaysAgreeWithTheView) {
  auto& cam = makeCamera("Cam", {1, 2, 3}, Color::black());
  Vec3 p = cam.worldToScreenPoint({1, 2, 13});
  EXPECT_NEAR(p.x, kWidth / 2.0f, 1e-3f);
  EXPECT_NEAR(p.y, kHeight / 2.0f, 1e-3f);
  EXPECT_NEAR(p.z, 10, 1e-3f);
  Ray r = cam.screenPointToRay({kWidth / 2.0f, kHeight / 2.0f});
  EXPECT_NEAR(r.direction.z, 1, 1e-4f);
  Vec3 corner = cam.worldToScreenPoint(r.at(10));
  EXPECT_NEAR(corner.x, kWidth / 2.0f, 1e-2f);
  Ray edge = cam.screenPointToRay({0, kHeight / 2.0f});
  EXPECT_NEAR(cam.worldToScreenPoint(edge.at(7)).x, 0, 1e-2f);
}

}  // namespace sb::render::test

namespace sb::render::test {

TEST_F(RenderTest, OrthographicCameraKeepsSizesWhateverTheDistance) {
  // Half height 2 m over 120 rows: the unit box is 30 rows tall near or far.
  auto& cam = makeCamera("Cam", {0, 0, 0}, Color::black());
  cam.orthographic = true;
  cam.orthographicSize = 2;
  auto& box = makeShape("Box", PrimitiveShape::Box, {0, 0, 5}, unlit(Color::red()));
  for (float z : {3.0f, 50.0f}) {
    box.transform().setPosition({0, 0, z});
    frame();
    SCOPED_TRACE(z);
    EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2 + 13), Color::red()));
    EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2 + 17), Color::black()));
    EXPECT_TRUE(near(readPixel(kWidth / 2 - 13, kHeight / 2), Color::red()));
    EXPECT_TRUE(near(readPixel(kWidth / 2 - 17, kHeight / 2), Color::black()));
  }
  // Beyond the far plane nothing is drawn.
  cam.farClip = 20;
  frame();
  EXPECT_TRUE(near(centre(), Color::black()));
}

TEST_F(RenderTest, FailingDrawHookDoesNotLeaveCullingInverted) {
  makeCamera("Cam", {0, 0, 0}, Color::black());
  auto& quad = makeShape("Quad", PrimitiveShape::Quad, {0, 0, 3}, unlit(Color::red()));
  auto& log = quad.object().add<DrawLog>();
  log.extra = [](Camera&) {
    setInvertCulling(true);
    throw NullReferenceError("the mirror's camera is gone");
  };
  LogCapture lines;
  frame();
  EXPECT_EQ(lines.count("null reference in DrawLog.onWillDraw"), 1u);
  EXPECT_FALSE(invertCulling());
  EXPECT_TRUE(near(centre(), Color::red()));  // the front face still shows
}

namespace {
// Notes the camera drawing when its after-image hook runs.
struct Seen : Component, ImageEffect {
  SB_COMPONENT(Seen)
 public:
  std::string current;
  void onAfterImage(RenderTexture src, RenderTexture dst) override {
    auto c = Camera::current();
    current = c ? c->object().name() : "none";
    blit(src, dst);
  }
};
SB_REFLECT(Seen) {}
}  // namespace

TEST_F(RenderTest, CameraKnownToHooksIsTheOneDrawingAndNoneOutsideRendering) {
  auto& a = makeCamera("A", {0, 0, 0}, Color::black());
  auto& fx = a.object().add<Seen>();
  frame();
  EXPECT_EQ(fx.current, "A");
  EXPECT_FALSE(Camera::current());
}

}  // namespace sb::render::test
