// What the placeholders print: the network and the ad unit of every advert, and a
// banner's size and position, so a screenshot tells adverts apart.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"

namespace sb::ads::testing {
namespace {

class LabelTest : public AdsTest {};

// One table row: what the banner is made from and the exact text it must carry, line break
// included.
struct BannerLabelCase {
  AdSize size;
  AdPosition position;
  const char* unit;
  const char* label;
};

TEST_F(LabelTest, BannersPrintSizePositionNetworkAndAdUnit) {
  const BannerLabelCase cases[] = {
      {AdSize::banner(), AdPosition::Top, "run-banner",
       "Test ad 320x50 top · ad network\nrun-banner"},
      {{300, 250},
       AdPosition::BottomLeft,
       "service-banner",
       "Test ad 300x250 bottom-left · ad network\nservice-banner"},
      {{320, 100}, AdPosition::TopRight, "x", "Test ad 320x100 top-right · ad network\nx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Banner b = Banner::create(c.unit, c.size, c.position);
    b.load(AdRequest{});
    b.show();
    // Five frames are 1.25 s, the 1 s latency and one frame more.
    frames(5);
    auto shown = visibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(bannerLabel(shown[0]), c.label);
    // bannerLabel gives the text, while this counts it among the overlay texts really drawn, so a
    // label built but not drawn fails here.
    EXPECT_EQ(render::overlayTextCount(c.label), 1);  // what is drawn
    // The next row expects exactly one visible banner, so this one is destroyed and a frame is run
    // before going on.
    b.destroy();
    frames(1);
  }
}

TEST_F(LabelTest, FullScreenAdvertsPrintTheirNetworkAndAdUnit) {
  Interstitial ad = Interstitial::create("run-fullscreen");
  ad.load(AdRequest{});
  // Started before the shared wait, so one run of five frames covers the latency of both networks.
  video::initialize("game-9", false);
  frames(5);
  ad.show();
  frames(1);
  ASSERT_TRUE(fullScreenAd().has_value());
  EXPECT_EQ(fullScreenSource(*fullScreenAd()), "ad network · run-fullscreen");
  EXPECT_EQ(render::overlayTextCount("ad network · run-fullscreen"), 1);
  // The interstitial has to leave the screen first, or the video would not be the advert in front.
  pressEscape();
  video::show();
  frames(1);
  ASSERT_TRUE(fullScreenAd().has_value());
  // A video is shown without an ad unit, so its label carries the game id instead.
  EXPECT_EQ(fullScreenSource(*fullScreenAd()), "video network · game game-9");
  EXPECT_EQ(render::overlayTextCount("video network · game game-9"), 1);
}

}  // namespace
}  // namespace sb::ads::testing
