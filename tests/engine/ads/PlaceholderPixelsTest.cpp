// The placeholders as the player sees them: drawn by the renderer over the game's
// image, a banner at its anchor and the size it was made with, a full-screen
// advert over all of it.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "engine/render/Render.h"

namespace sb::ads::testing {
namespace {

constexpr int kW = 400, kH = 300;
const Color kGame{1, 1, 1, 1};  // what the game's camera draws under the adverts

class PlaceholderPixels : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    render::addRenderSubsystems({.headless = true, .width = kW, .height = kH});
    if (!render::available()) GTEST_SKIP() << "no headless GL ES 3.0 context";
    Object o = Object::create("Camera");
    auto& cam = o.add<render::Camera>();
    cam.clearMode = render::ClearMode::Color;
    cam.backgroundColor = kGame;
  }
  static bool isGame(int x, int y) {
    Color c = render::readPixel(x, y);
    return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;
  }
  // The dark face of a placeholder over the white game.
  static bool isAdvert(int x, int y) {
    Color c = render::readPixel(x, y);
    return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f;
  }
};

TEST_F(PlaceholderPixels, BannerCoversItsRectAtItsAnchorAndNothingElse) {
  // 320 x 50 at the bottom centre: x 40..360, y 0..50 (origin bottom left).
  Banner bottom = Banner::create("unit-banner", AdSize::banner(), AdPosition::Bottom);
  // 100 x 80 in the top-right corner: x 300..400, y 220..300.
  Banner corner = Banner::create("unit-banner", {100, 80}, AdPosition::TopRight);
  for (const Banner& b : {bottom, corner}) {
    b.load(AdRequest{});
    b.show();
  }
  frames(5);
  ASSERT_EQ(visibleBanners().size(), 2u);
  EXPECT_TRUE(isAdvert(48, 25));  // inside the bottom banner, clear of its label
  EXPECT_TRUE(isAdvert(352, 40));
  EXPECT_TRUE(isGame(35, 25));      // just beside it
  EXPECT_TRUE(isGame(200, 55));     // just above it
  EXPECT_TRUE(isAdvert(305, 225));  // the corner banner
  EXPECT_TRUE(isAdvert(396, 296));
  EXPECT_TRUE(isGame(295, 260));
  EXPECT_TRUE(isGame(350, 215));
  EXPECT_TRUE(isGame(200, 150));  // the middle of the screen is the game's

  bottom.hide();
  frames(1);
  EXPECT_TRUE(isGame(48, 25));
  EXPECT_TRUE(isAdvert(305, 225));  // the other stays
}

TEST_F(PlaceholderPixels, InterstitialCoversTheWholeScreenUntilItCloses) {
  Interstitial ad = Interstitial::create("unit-full");
  ad.load(AdRequest{});
  frames(4);
  ASSERT_TRUE(ad.isLoaded());
  ad.show();
  frames(1);
  for (auto [x, y] : {std::pair{10, 10}, {200, 20}, {390, 150}, {100, 290}})
    EXPECT_TRUE(isAdvert(x, y)) << x << ", " << y;
  frames(8);  // headless: it closes itself after its 2 s
  ASSERT_FALSE(fullScreenAdShowing());
  EXPECT_TRUE(isGame(10, 10));
  EXPECT_TRUE(isGame(200, 150));
}

}  // namespace
}  // namespace sb::ads::testing
