/*
 * Tests banners through their handles: placing, loading, showing, hiding, refused handles and
 * sizes, and the log lines. The fixture gives each test a fresh SDK with a load latency of 1 s,
 * and a frame lasts 0.25 s, so four frames finish a load. A banner has to be both loaded and
 * shown, in either order, to be visible; the tests check this through visibleBanners and, for the
 * anchors, the overlay text as well.
 */
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "engine/render/Draw2D.h"

namespace sb::ads::testing {
namespace {

// Rectangles count from the bottom left: a 320x50 banner at the top has y = 600 - 50 = 550, and a
// centred one has x = (800 - 320) / 2 = 240.
struct AnchorCase {
  AdSize size;
  AdPosition position;
  render::Rect expected;  // on the 800x600 test screen
};

class BannerTest : public AdsTest {};

TEST_F(BannerTest, LoadedAndShownIsDrawnAtItsAnchorAndGoneOnceHidden) {
  const AnchorCase cases[] = {
      {AdSize::banner(), AdPosition::Bottom, {240, 0, 320, 50}},
      {AdSize::banner(), AdPosition::Top, {240, 550, 320, 50}},
      {AdSize::banner(), AdPosition::TopLeft, {0, 550, 320, 50}},
      {AdSize::banner(), AdPosition::TopRight, {480, 550, 320, 50}},
      {AdSize::banner(), AdPosition::BottomLeft, {0, 0, 320, 50}},
      {AdSize::banner(), AdPosition::BottomRight, {480, 0, 320, 50}},
      {{300, 250}, AdPosition::TopRight, {500, 350, 300, 250}},
      {{300, 250}, AdPosition::BottomLeft, {0, 0, 300, 250}},
      {{320, 100}, AdPosition::Top, {240, 500, 320, 100}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(std::string(positionName(c.position)) + " " + std::to_string(c.size.width));
    Banner b = Banner::create("unit-banner", c.size, c.position);
    b.load(AdRequest{});
    b.show();
    frames(3);  // 0.75 s of a 1 s latency
    EXPECT_TRUE(visibleBanners().empty());
    frames(1);
    auto shown = visibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].banner, b);
    EXPECT_EQ(shown[0].size, c.size);
    EXPECT_FLOAT_EQ(shown[0].rect.x, c.expected.x);
    EXPECT_FLOAT_EQ(shown[0].rect.y, c.expected.y);
    EXPECT_FLOAT_EQ(shown[0].rect.w, c.expected.w);
    EXPECT_FLOAT_EQ(shown[0].rect.h, c.expected.h);
    std::string label =
        "Test ad " + std::to_string(c.size.width) + "x" + std::to_string(c.size.height);
    // The label is drawn text, so this checks that the placeholder reached the overlay and not
    // just the list of visible banners.
    EXPECT_EQ(render::overlayTextCount(label), 1);

    b.hide();
    // The overlay text is drawn anew each frame, so a frame has to run before the label can be
    // gone.
    frames(1);
    EXPECT_TRUE(visibleBanners().empty());
    EXPECT_EQ(render::overlayTextCount(label), 0);
    b.destroy();
  }
}

TEST_F(BannerTest, ShownBeforeLoadingAppearsWhenLoadedAndHiddenOneNever) {
  Banner shown = Banner::create("unit", AdSize::banner(), AdPosition::Top);
  Banner hidden = Banner::create("unit", AdSize::banner(), AdPosition::Bottom);
  // Show comes before load here, the reverse of the test above: the request to be shown has to
  // outlast the load.
  shown.show();
  shown.load(AdRequest{});
  hidden.load(AdRequest{});
  frames(4);
  EXPECT_TRUE(shown.isLoaded());
  EXPECT_TRUE(hidden.isLoaded());
  auto v = visibleBanners();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].banner, shown);
}

TEST_F(BannerTest, NotLoadedBannerIsNotDrawnEvenWhenShown) {
  Banner b = Banner::create("unit", AdSize::banner(), AdPosition::Top);
  b.show();
  // Eight frames are 2 s, twice the latency, so a load would have finished by now if show had
  // started one.
  frames(8);
  EXPECT_FALSE(b.isLoaded());
  EXPECT_TRUE(visibleBanners().empty());
}

// A new banner in the same place does not take the earlier one off the screen.
TEST_F(BannerTest, ReplacedBannerStaysOnScreenUntilItselfHidden) {
  Banner first = Banner::create("unit", {300, 250}, AdPosition::BottomLeft);
  first.load(AdRequest{});
  first.show();
  Banner second = Banner::create("unit", {300, 250}, AdPosition::BottomLeft);
  second.load(AdRequest{});
  second.show();
  frames(4);
  ASSERT_EQ(visibleBanners().size(), 2u);
  second.hide();
  // No frame runs after hide, so the list has to change at once.
  auto v = visibleBanners();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].banner, first);
}

TEST_F(BannerTest, FillZeroLoadFailsWithALogLine) {
  AdSettings s = settings();
  // Only the fill changes; the latency stays at 1 s, so four frames still bring the load to its
  // end.
  s.fill = 0;
  configure(s);
  LogCapture log;
  Banner b = Banner::create("unit", AdSize::banner(), AdPosition::Top);
  b.load(AdRequest{});
  b.show();
  frames(4);
  EXPECT_FALSE(b.isLoaded());
  EXPECT_TRUE(visibleBanners().empty());
  EXPECT_EQ(log.count("banner handle=" + std::to_string(b.id()) + " failed to load: No fill"), 1u);
}

TEST_F(BannerTest, StaleAndEmptyHandlesAreRefusedWithOneLine) {
  Banner b = Banner::create("unit", AdSize::banner(), AdPosition::Top);
  b.load(AdRequest{});
  b.destroy();
  EXPECT_FALSE(b.valid());
  // The capture starts after destroy, so the two expected lines come from show on the destroyed
  // handle and load on an empty one.
  LogCapture log;
  b.show();
  Banner{}.load(AdRequest{});
  frames(4);
  EXPECT_EQ(log.count("unknown handle, ignored"), 2u);
  EXPECT_TRUE(visibleBanners().empty());

  Banner kept = Banner::create("unit", AdSize::banner(), AdPosition::Top);
  ASSERT_TRUE(kept.valid());
  resetSdk();
  EXPECT_FALSE(kept.valid());
  // A handle from before the reset never reaches a banner made after it.
  Banner fresh = Banner::create("unit", AdSize::banner(), AdPosition::Top);
  EXPECT_FALSE(fresh == kept);
}

TEST_F(BannerTest, NonPositiveSizeGivesNoBanner) {
  LogCapture log;
  // One case has a zero width and the other a negative height, so both dimensions and both kinds
  // of bad value are covered.
  EXPECT_FALSE(Banner::create("unit", {0, 50}, AdPosition::Top).valid());
  EXPECT_FALSE(Banner::create("unit", {320, -1}, AdPosition::Top).valid());
  EXPECT_EQ(log.count("the size must be positive"), 2u);
}

TEST_F(BannerTest, EveryCallIsLogged) {
  LogCapture log;
  Banner b = Banner::create("unit-7", AdSize::banner(), AdPosition::Bottom);
  std::string h = "handle=" + std::to_string(b.id());
  b.load(AdRequest{});
  // No frame has run since the first load, so that one is still pending and this one has to be
  // ignored.
  b.load(AdRequest{});
  b.show();
  b.hide();
  AdRequest withKeywords;
  withKeywords.keywords = {"cars"};
  Banner b2 = Banner::create("unit-8", {320, 100}, AdPosition::TopLeft);
  b2.load(withKeywords);
  EXPECT_TRUE(log.has("ads: banner create id=unit-7 size=320x50 pos=bottom -> " + h));
  EXPECT_TRUE(log.has("ads: banner load " + h + " request=empty"));
  EXPECT_TRUE(log.has("ads: banner load " + h + " request=empty: ignored, a load is under way"));
  EXPECT_TRUE(log.has("ads: banner show " + h));
  EXPECT_TRUE(log.has("ads: banner hide " + h));
  EXPECT_TRUE(log.contains("pos=top-left"));
  // The single keyword is logged as a count, not by its text.
  EXPECT_TRUE(log.contains("request=keywords=1 test-devices=0 targeting=0 extras=0"));
}

}  // namespace
}  // namespace sb::ads::testing
