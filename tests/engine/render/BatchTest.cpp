// Batched mesh renderers: drawn as one, looking as they do on their own.
#include <functional>

#include "RenderFixture.h"

namespace sb::render::test {
namespace {

class Batching : public RenderTest {
 protected:
  // A row of small quads facing the camera, batched or not.
  void row(Material mat, bool batched, float y) {
    for (int i = 0; i < 8; ++i) {
      auto& r = makeShape("Piece", PrimitiveShape::Quad, {-1.75f + 0.5f * i, y, 5}, mat);
      r.object().transform().setLocalScale({0.4f, 0.4f, 1});
      r.batched = batched;
    }
  }
  // Every other row, every other column, read back at once.
  std::vector<Color> image() {
    const Image img = readImage();
    std::vector<Color> out;
    for (int y = 0; y < img.height; y += 2)
      for (int x = 0; x < img.width; x += 2) out.push_back(img.pixel(x, y));
    return out;
  }
  std::vector<Color> pixelsAt(int y) {
    std::vector<Color> out;
    for (int x = 0; x < kWidth; x += 4) out.push_back(readPixel(x, y));
    return out;
  }
};

TEST_F(Batching, ABatchDrawsInOneCallAndLooksTheSame) {
  makeCamera("Cam", {0, 0, 0}, Color::black());
  Material red = unlit(Color(1, 0, 0));
  row(red, false, 0);
  frame();
  const std::vector<Color> alone = pixelsAt(kHeight / 2);
  const int drawsAlone = lastFrameStats().drawCalls;
  for (auto& r : findAll<MeshRenderer>()) r->batched = true;
  frame();
  EXPECT_EQ(lastFrameStats().drawCalls, drawsAlone - 7) << "eight pieces, one draw";
  const std::vector<Color> batched = pixelsAt(kHeight / 2);
  ASSERT_EQ(alone.size(), batched.size());
  for (size_t i = 0; i < alone.size(); ++i) EXPECT_TRUE(near(batched[i], alone[i])) << i;
  EXPECT_TRUE(findAll<MeshRenderer>().front()->isVisible());
}

TEST_F(Batching, EachMaterialAndHiddenPiecesApart) {
  makeCamera("Cam", {0, 0, 0}, Color::black());
  row(unlit(Color(1, 0, 0)), true, 0.5f);
  row(unlit(Color(0, 0, 1)), true, -0.5f);
  frame();
  EXPECT_EQ(lastFrameStats().drawCalls, 2);
  // A piece switched off leaves the batch; a batch out of view draws nothing.
  auto pieces = findAll<MeshRenderer>();
  Object first = pieces.front()->object();
  first.setActive(false);
  frame();
  frame();
  EXPECT_EQ(lastFrameStats().drawCalls, 2);
  EXPECT_FALSE(pieces.front()->isVisible());
  EXPECT_TRUE(pieces.back()->isVisible());
  for (auto& r : findAll<MeshRenderer>(true)) r->object().transform().setPosition({0, 0, -5});
  frame();
  EXPECT_EQ(lastFrameStats().drawCalls, 0) << "behind the camera";
}

// Runs the next of its acts when the frame's first camera is about to draw its
// object, and keeps the names of this frame's cameras that did.
class BetweenCameras : public Component, public DrawHook {
  SB_COMPONENT(BetweenCameras)
 public:
  std::vector<std::function<void()>> acts;
  std::vector<std::string> cameras;
  uint64_t lastFrame = 0;
  void onWillDraw(Camera& cam) override {
    const bool firstCall = lastFrame != time::frameCount();
    lastFrame = time::frameCount();
    if (firstCall) cameras.clear();
    cameras.push_back(cam.object().name());
    if (!firstCall || acts.empty()) return;
    auto act = acts.front();
    acts.erase(acts.begin());
    act();
  }
};
SB_REFLECT(BetweenCameras) {}

// The cameras after the first look through the renderers the first one found;
// one switched off in between (by a draw hook) is left out as it would be with
// one camera.
TEST_F(Batching, ALaterCameraSeesWhatChangedAfterTheFirstOne) {
  auto& first = makeCamera("First", {0, 0, -2}, Color::black());
  first.depth = -1;
  first.targetTexture = RenderTexture::create({.width = 32, .height = 32});
  auto& screen = makeCamera("Screen", {0, 0, 0}, Color::black());
  row(unlit(Color(0, 0, 1)), true, -0.6f);  // batched: the later camera skips them
  auto& doomed = makeShape("Doomed", PrimitiveShape::Quad, {-1, 0.6f, 5}, unlit(Color::red()));
  auto& hooked = makeShape("Hooked", PrimitiveShape::Quad, {1, 0.6f, 5}, unlit(Color::green()));
  auto& seen = doomed.object().add<BetweenCameras>();
  auto& hook = hooked.object().add<BetweenCameras>();
  hook.acts = {[] {}, [&] { doomed.setEnabled(false); },
               [&] {
                 makeShape("Late", PrimitiveShape::Quad, {0, 0.6f, 5}, unlit(Color::white()));
               }};
  auto at = [&](Vec3 p) {
    Vec3 s = screen.worldToScreenPoint(p);
    return readPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  struct Step {
    const char* name;
    Color doomed;
    std::vector<std::string> doomedSeenBy;  // its draw hook's cameras
  };
  for (const Step& step : {Step{"as made", Color::red(), {"First", "Screen"}},
                           Step{"one switched off", Color::black(), {"First"}}}) {
    frame();
    EXPECT_TRUE(near(at({-1, 0.6f, 5}), step.doomed)) << step.name;
    EXPECT_EQ(seen.cameras, step.doomedSeenBy) << step.name;
    EXPECT_TRUE(near(at({1, 0.6f, 5}), Color::green())) << step.name;
    EXPECT_TRUE(near(at({-0.25f, -0.6f, 5}), Color(0, 0, 1))) << step.name << ": the batch";
  }
}

// Two quads side by side in one mesh without normals of its own, the left one
// sub-mesh 0 and the right one sub-mesh 1, each with its own vertices.
Mesh twoPartMesh() {
  Mesh m = Mesh::create("TwoParts");
  m.setVertices({{-1, -0.5f, 0},
                 {-1, 0.5f, 0},
                 {-0.1f, 0.5f, 0},
                 {-0.1f, -0.5f, 0},
                 {0.1f, -0.5f, 0},
                 {0.1f, 0.5f, 0},
                 {1, 0.5f, 0},
                 {1, -0.5f, 0}});
  m.setTriangles({0, 1, 2, 2, 3, 0}, 0);
  m.setTriangles({4, 5, 6, 6, 7, 4}, 1);
  return m;
}

TEST_F(Batching, SubMeshesAndComputedNormalsLookAsTheyDoAlone) {
  makeCamera("Cam", {0, 0, 0}, Color::black());
  Object sun = Object::create("Sun");
  sun.transform().setEulerAngles({0, 30, 0});  // lights the quads' -Z faces at a slant
  auto& l = sun.add<Light>();
  l.type = LightType::Directional;
  l.color = {1, 1, 1};
  Material left = Material::create("Lit"), right = Material::create("Lit");
  left.setMainColor(Color(1, 0.2f, 0.2f));
  right.setMainColor(Color(0.2f, 0.2f, 1));
  left.setTwoSided(true);
  right.setTwoSided(true);
  Object o = Object::create("Parts");
  o.transform().setPosition({0, 0, 4});
  auto& r = o.add<MeshRenderer>(twoPartMesh(), left);
  r.ownMesh = true;
  r.setSharedMaterials({left, right});
  frame();
  const std::vector<Color> alone = image();
  r.batched = true;
  frame();
  frame();
  const std::vector<Color> batched = image();
  EXPECT_EQ(lastFrameStats().drawCalls, 2) << "one batch per material";
  ASSERT_EQ(alone.size(), batched.size());
  size_t reds = 0, blues = 0;
  for (size_t i = 0; i < alone.size(); ++i) {
    EXPECT_TRUE(near(batched[i], alone[i])) << i;
    if (alone[i].r > alone[i].b + 0.1f) ++reds;
    if (alone[i].b > alone[i].r + 0.1f) ++blues;
  }
  EXPECT_GT(reds, 20u) << "the left quad shows in its material";
  EXPECT_GT(blues, 20u) << "the right quad shows in its material";
}

// A batch is kept from frame to frame while its pieces stand still; any change to
// a piece between two frames must show as it would unbatched.
struct Change {
  const char* name;
  std::function<void(std::vector<Ref<MeshRenderer>>&, Material)> apply;
  bool parented = false;  // piece 5 sits under an object of its own
  int draws = 1;          // batches drawn after it
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class KeptBatch : public Batching, public ::testing::WithParamInterface<Change> {};

TEST_P(KeptBatch, FollowsAChangeBetweenFrames) {
  makeCamera("Cam", {0, 0, 0}, Color::black());
  Material red = unlit(Color(1, 0, 0));
  row(red, true, 0);
  auto pieces = findAll<MeshRenderer>();
  pieces[3]->mesh = pieces[3]->mesh.copy();
  pieces[3]->ownMesh = true;
  if (GetParam().parented) pieces[5]->object().setParent(Object::create("Holder"));
  frame();
  frame();  // the batch stands from the first frame
  const std::vector<Color> before = image();
  GetParam().apply(pieces, red);
  frame();
  frame();
  const std::vector<Color> batched = image();
  const int draws = lastFrameStats().drawCalls;
  for (auto& r : findAll<MeshRenderer>()) r->batched = false;
  frame();
  const std::vector<Color> alone = image();
  EXPECT_EQ(draws, GetParam().draws);
  ASSERT_EQ(batched.size(), alone.size());
  size_t changed = 0;
  for (size_t i = 0; i < alone.size(); ++i) {
    EXPECT_TRUE(near(batched[i], alone[i])) << i;
    if (!near(before[i], alone[i])) ++changed;
  }
  EXPECT_GT(changed, 0u) << "the change shows on the screen";
}

INSTANTIATE_TEST_SUITE_P(
    Batching, KeptBatch,
    ::testing::Values(
        Change{"PieceMoved",
               [](auto& p, Material) {
                 p[2]->object().transform().setPosition({-0.75f, 0.2f, 5});
               }},
        Change{"MeshEdited",
               [](auto& p, Material) {
                 auto v = p[3]->mesh.vertices();
                 for (auto& x : v) x = x * 0.5f + Vec3{0, 0.2f, 0};
                 p[3]->mesh.setVertices(v);
               }},
        Change{"MaterialRecoloured", [](auto&, Material m) { m.setMainColor(Color(0, 1, 0)); }},
        Change{"PieceDestroyed", [](auto& p, Material) { Object::destroy(p[4]->object()); }},
        Change{"PieceAdded",
               [](auto& p, Material m) {
                 Object o = Object::create("Added");
                 o.transform().setPosition({1.5f, 0.2f, 5});
                 auto& r = o.add<MeshRenderer>(p[0]->mesh, m);
                 r.batched = true;
               }},
        Change{"MeshCleared", [](auto& p, Material) { p[3]->mesh.clear(); }},
        Change{"MeshSwapped",
               [](auto& p, Material) {
                 Mesh half = p[3]->mesh.copy();
                 auto v = half.vertices();
                 for (auto& x : v) x = x * 0.5f;
                 half.setVertices(v);
                 p[6]->mesh = half;
                 p[6]->ownMesh = true;
               }},
        Change{"MaterialSwapped",
               [](auto& p, Material) {
                 Material green = Material::create("Unlit");
                 green.setMainColor(Color(0, 1, 0));
                 p[1]->setSharedMaterial(green);
               },
               false, 2},
        Change{"LayerLeftOut",
               [](auto& p, Material) {
                 findFirst<Camera>()->cullingMask = ~(1u << 5);
                 p[7]->object().setLayer(5);
               }},
        Change{"PieceSwitchedOff", [](auto& p, Material) { p[0]->setEnabled(false); }},
        Change{"ParentMoved",
               [](auto& p, Material) {
                 p[5]->object().parent().transform().setPosition({0, 0.2f, 0});
               },
               true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sb::render::test
