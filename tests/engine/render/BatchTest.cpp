// Batched mesh renderers: drawn as one, looking as they do on their own.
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

}  // namespace
}  // namespace sb::render::test
