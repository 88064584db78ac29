// The sea as the gameplay scenes lay it out, and the textures made for it.
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "SceneryFixture.h"
#include "game/scenery/AnimatedProjector.h"
#include "game/scenery/FishMovements.h"
#include "game/scenery/ScrollUVWater.h"
#include "game/scenery/SeaTextures.h"
#include "game/scenes/CoursePieces.h"
#include "game/scenes/Courses.h"
#include "game/scenes/SeaScenery.h"

namespace seabed::testing {
namespace {

namespace render = sb::render;

// Builds real levels, adds the sea to them and inspects the resulting objects, then checks the
// generated textures pixel by pixel. The level tests start at the course's root and follow the
// links from the surface to its Underwater component and on to the hidden root with fish, bubbles
// and caustics. They run no frames, so what they see is the layout as built. The texture tests
// need no engine: they compare neighbouring pixels, opposite edges and successive frames of plain
// images.
struct LevelCase {
  const char* name;
  int set;
  int level;
};
// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.name;
}
class SeaOfALevel : public SceneryTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SeaOfALevel, HasLiveWaterAndLifeUnderItThatPushesNothing) {
  courses::Course c = courses::buildLevel(GetParam().set, GetParam().level);
  sea::addSeaScenery(c.root, {sb::Color(0.7f, 0.8f, 0.9f), 0.004f}, GetParam().set);
  sb::Object surface = c.root.findChild("SeaSurface");
  ASSERT_TRUE(surface.alive());
  EXPECT_EQ(surface.layer(), WaterMirrorReflection::kWaterLayer);
  // The lossy scale includes the parents, so a scaled course root would fail here too.
  EXPECT_TRUE(nearVec(surface.transform().lossyScale(), {1, 1, 1}));  // the mirror's matrix
  EXPECT_TRUE(surface.get<WaterMirrorReflection>().alive());
  auto scroll = surface.get<ScrollUVWater>();
  ASSERT_TRUE(scroll.alive());
  // Adding the absolute values accepts scrolling along either axis and in either direction.
  EXPECT_GT(std::abs(scroll->AnimatRate.x) + std::abs(scroll->AnimatRate.y), 0.01f);
  auto u = surface.get<Underwater>();
  ASSERT_TRUE(u.alive());
  EXPECT_FLOAT_EQ(u->skyFogDensity, 0.004f);
  EXPECT_EQ(u->envFogColor, sb::Color(0.7f, 0.8f, 0.9f));

  sb::Object stuff = u->underwaterStuff;
  ASSERT_TRUE(stuff.alive());
  EXPECT_EQ(stuff.parent(), c.root);
  EXPECT_FALSE(stuff.activeSelf());  // shown from the first dive on
  // The root is inactive at this point, so the search has to be told to include inactive objects.
  auto fish = stuff.getAllInChildren<FishMovements>(true);
  EXPECT_GE(fish.size(), 10u);
  for (auto& f : fish) {
    auto trig = f->object().get<sb::SphereCollider>();
    ASSERT_TRUE(trig.alive());
    EXPECT_TRUE(trig->isTrigger);
    // Looks on the fish and up through its parents, as a body anywhere above it would take the
    // trigger along as its own.
    EXPECT_FALSE(f->object().getInParent<sb::Rigidbody>().alive());
    EXPECT_LT(f->transform().position().y, courses::kSeaLevel);
    EXPECT_GT(f->transform().position().y, courses::kSeabed);
  }
  auto bubbles = stuff.getAllInChildren<render::ParticleSystem>(true);
  ASSERT_FALSE(bubbles.empty());
  // Underwater tints this one material on a dive. Bubbles drawn with a copy would keep their old
  // colour.
  for (auto& b : bubbles) EXPECT_EQ(b->sharedMaterial(), u->waterBubblesMat);
  auto caustics = stuff.getAllInChildren<AnimatedProjector>(true);
  ASSERT_FALSE(caustics.empty());
  for (auto& a : caustics) {
    EXPECT_GE(a->frames.size(), 8);
    EXPECT_FLOAT_EQ(a->fps, 30);
    EXPECT_TRUE(a->object().get<render::Projector>().alive());
  }
  // Nothing under the sea but the fish's triggers takes part in the physics.
  auto colliders = stuff.getAllInChildren<sb::Collider>(true);
  // Each fish was shown above to have a collider, so equal counts leave none over for rocks,
  // plants or anything else.
  EXPECT_EQ(colliders.size(), fish.size());
}
INSTANTIATE_TEST_SUITE_P(Levels, SeaOfALevel,
                         ::testing::Values(LevelCase{"city_0", courses::kCitySet, 0},
                                           LevelCase{"city_4", courses::kCitySet, 4},
                                           LevelCase{"searun_0", courses::kSeaRunSet, 0},
                                           LevelCase{"searun_3", courses::kSeaRunSet, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives the largest difference in red, green or blue between two pixels and leaves alpha out.
// Pixels lie row by row, four values each: in an image 64 wide, pixel (2, 1) starts at (64 + 2) *
// 4 = 264. Both points must lie inside the image.
int channelGap(const render::Image& img, int x0, int y0, int x1, int y1) {
  int worst = 0;
  for (int ch = 0; ch < 3; ++ch) {
    auto at = [&](int x, int y) {
      return static_cast<int>(img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) +
                                        static_cast<size_t>(x)) *
                                           4 +
                                       static_cast<size_t>(ch)]);
    };
    worst = std::max(worst, std::abs(at(x0, y0) - at(x1, y1)));
  }
  return worst;
}

// Across the edges a tiling texture changes no more than between any two
// neighbouring pixels inside it.
void expectTiles(const render::Image& img, const char* what) {
  int inside = 0, edge = 0;
  // The width serves for both directions, so the image has to be square.
  int n = img.width;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      // Swapping i and j covers neighbours along a row and down a column in one pass.
      inside = std::max({inside, channelGap(img, j, i, j + 1, i), channelGap(img, i, j, i, j + 1)});
    }
  for (int i = 0; i < n; ++i)
    edge = std::max({edge, channelGap(img, n - 1, i, 0, i), channelGap(img, i, n - 1, i, 0)});
  // Two levels of leeway allow for rounding to whole colour values.
  EXPECT_LE(edge, inside + 2) << what;
}

TEST(SeaTextures, CausticFramesTileAndLoop) {
  constexpr int kCount = seatex::kCausticFrames;
  ASSERT_GE(kCount, 8);
  for (int f : {0, 5, kCount - 1}) expectTiles(seatex::causticImage(64, f, kCount), "caustics");
  // The frame after the last is the first again, and neighbouring frames differ.
  auto maxDiff = [](const render::Image& a, const render::Image& b) {
    // Walks the first image's values, so both images must have the same size.
    int d = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) d = std::max(d, std::abs(a.rgba[i] - b.rgba[i]));
    return d;
  };
  render::Image first = seatex::causticImage(64, 0, kCount);
  EXPECT_LE(maxDiff(seatex::causticImage(64, kCount, kCount), first), 1);
  // Without this a still picture would pass the loop check above.
  EXPECT_GT(maxDiff(seatex::causticImage(64, 1, kCount), first), 20);
}

TEST(SeaTextures, RipplesTile) {
  expectTiles(seatex::rippleImage(64), "ripples");
}

}  // namespace
}  // namespace seabed::testing
