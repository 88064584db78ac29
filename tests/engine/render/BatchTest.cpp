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

// A batch is kept from frame to frame while its pieces stand still; any change to
// a piece between two frames must show as it would unbatched.
struct Change {
  const char* name;
  std::function<void(std::vector<Ref<MeshRenderer>>&, Material)> apply;
  bool parented = false;  // piece 5 sits under an object of its own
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
  EXPECT_EQ(draws, 1);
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
        Change{"ParentMoved",
               [](auto& p, Material) {
                 p[5]->object().parent().transform().setPosition({0, 0.2f, 0});
               },
               true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sb::render::test
