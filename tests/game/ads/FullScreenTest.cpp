// The full-screen advert: the loaded interstitial first, the video network as the
// fallback (with its one diagnostic line), and zeltoinit without any fallback.
#include <gtest/gtest.h>

#include "AdsServiceFixture.h"

namespace seabed::testing {
namespace {

using sb::ads::FullScreenKind;

using FullScreenTest = AdsServiceTest;

// ShowFullScreenAd and quilm_ads write this after putting up a video, so in the log it marks the
// video path, not an empty screen.
constexpr const char* kNotLoaded = "Full Screen Ad not loaded";

// With nothing on screen this records a failure and returns Rewarded, a kind no test here expects,
// so the caller's comparison fails as well. It uses EXPECT because gtest's fatal ASSERT macros
// need a function returning void.
FullScreenKind shownKind() {
  auto view = sb::ads::fullScreenAd();
  EXPECT_TRUE(view.has_value());
  return view ? view->kind : FullScreenKind::Rewarded;
}

TEST_F(FullScreenTest, LoadedInterstitialIsShownAndNothingElseHappens) {
  ADS& ads = settledService();
  // Both sources must be ready, or the test could not tell a preference for the interstitial from
  // a lack of choice.
  ASSERT_TRUE(ads.fullScreenAd.isLoaded());
  ASSERT_TRUE(sb::ads::video::isReady());
  const sb::ads::Interstitial shown = ads.fullScreenAd;

  sb::LogCapture log;
  ads.ShowFullScreenAd();
  frames(1);
  EXPECT_EQ(shownKind(), FullScreenKind::Interstitial);
  EXPECT_EQ(ads.fullScreenAd, shown);  // no new interstitial on this path
  EXPECT_EQ(log.count("interstitial create"), 0u);
  EXPECT_EQ(log.count("video ads: show"), 0u);
  EXPECT_FALSE(log.has(kNotLoaded));
  EXPECT_TRUE(sb::ads::video::isReady());  // the fallback was not used up
}

TEST_F(FullScreenTest, WithoutALoadedInterstitialTheVideoFallsInThenTheLine) {
  ADS& ads = settledService();
  ads.ShowFullScreenAd();  // uses the loaded interstitial up
  wait(kDuration);         // headless: it closes by itself
  ASSERT_FALSE(sb::ads::fullScreenAdShowing());
  // Showing a loaded interstitial requests no replacement, so the field still holds the used one
  // and the next call has to fall back.
  const sb::ads::Interstitial spent = ads.fullScreenAd;
  ASSERT_FALSE(spent.isLoaded());

  sb::LogCapture log;
  ads.ShowFullScreenAd();
  frames(1);
  EXPECT_EQ(shownKind(), FullScreenKind::Video);
  EXPECT_NE(ads.fullScreenAd, spent);  // a new interstitial was requested...
  EXPECT_FALSE(spent.valid());         // ...in place of the spent one
  // Each search starts at the line found before it, so the indexes prove the order of show, create
  // and message. A missing line gives -1 and fails its comparison.
  long video = lineWith(log, "video ads: show");
  long request = lineWith(log, "ads: interstitial create", video);
  long line = lineWith(log, kNotLoaded, request);
  EXPECT_GE(video, 0);
  EXPECT_GT(request, video);
  EXPECT_GT(line, request);  // written after the video advert was shown
  EXPECT_EQ(log.count(kNotLoaded), 1u);

  wait(kLatency);
  EXPECT_TRUE(ads.fullScreenAd.isLoaded());
}

TEST_F(FullScreenTest, NothingLoadedAndNoVideoReadyDoesNothingAtAll) {
  // SetUp built an engine whose loads fill, so it is replaced before the service exists and starts
  // its first loads.
  restart(settingsWithFill(0));  // nothing ever fills
  ADS& ads = settledService();
  const sb::ads::Interstitial before = ads.fullScreenAd;
  sb::LogCapture log;
  ads.ShowFullScreenAd();
  ads.zeltoinit();
  ads.quilm_ads();
  ads.show_quilm_ads();
  frames(1);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  EXPECT_EQ(ads.fullScreenAd, before);
  EXPECT_EQ(log.count("interstitial create"), 0u);
  EXPECT_FALSE(log.has(kNotLoaded));
}

TEST_F(FullScreenTest, ZeltoinitBeforeTheLoadDoesNothingAndRequestsNothing) {
  ADS& ads = makeService();
  // One frame is 1/60 s of the 0.25 s latency, so the first loads are still under way and neither
  // source is ready.
  frames(1);
  ASSERT_FALSE(ads.fullScreenAd.isLoaded());
  ASSERT_FALSE(sb::ads::video::isReady());
  const sb::ads::Interstitial before = ads.fullScreenAd;
  sb::LogCapture log;
  ads.zeltoinit();
  EXPECT_EQ(ads.fullScreenAd, before);
  EXPECT_EQ(log.count("interstitial create"), 0u);
  EXPECT_FALSE(log.has(kNotLoaded));
  frames(1);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
}

TEST_F(FullScreenTest, ZeltoinitShowsTheLoadedOneAndAlreadyRequestsTheNext) {
  ADS& ads = settledService();
  const sb::ads::Interstitial first = ads.fullScreenAd;
  sb::LogCapture log;
  ads.zeltoinit();
  EXPECT_NE(ads.fullScreenAd, first);
  // The id proves that the old interstitial was the one shown, and searching on from that line
  // proves that the new one was created afterwards. The field already holds the new handle while
  // the first advert is on screen.
  const long shown = lineWith(log, "ads: interstitial show handle=" + std::to_string(first.id()));
  ASSERT_GE(shown, 0);
  EXPECT_GT(lineWith(log, "ads: interstitial create", shown), shown);
  frames(1);
  EXPECT_EQ(shownKind(), FullScreenKind::Interstitial);
  // This wait is 32 frames, against 17 for a load, so the next interstitial is ready by the time
  // the first has closed.
  wait(kDuration);
  ASSERT_FALSE(sb::ads::fullScreenAdShowing());
  EXPECT_TRUE(ads.fullScreenAd.isLoaded());
}

TEST_F(FullScreenTest, ZeltoinitHasNoVideoFallback) {
  ADS& ads = settledService();
  ads.ShowFullScreenAd();  // uses the loaded interstitial up and requests none
  wait(kDuration);
  ASSERT_FALSE(sb::ads::fullScreenAdShowing());
  ASSERT_FALSE(ads.fullScreenAd.isLoaded());
  // In this state ShowFullScreenAd would turn to the ready video, which is what makes zeltoinit
  // leaving it alone worth checking.
  ASSERT_TRUE(sb::ads::video::isReady());

  sb::LogCapture log;
  ads.zeltoinit();
  frames(1);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  EXPECT_EQ(log.count("video ads: show"), 0u);
  EXPECT_EQ(log.count("interstitial create"), 0u);
  EXPECT_FALSE(log.has(kNotLoaded));
}

TEST_F(FullScreenTest, VideoOperationsShowAReadyVideoAndOnlyOneOfThemLogs) {
  struct Case {
    const char* op;
    bool logs;
  };
  for (Case c : {Case{"quilm_ads", true}, Case{"show_quilm_ads", false}}) {
    SCOPED_TRACE(c.op);
    // Each case starts afresh, because the first one's video would otherwise still be on screen
    // when the second begins.
    restart(settingsWithFill(1));
    ADS& ads = settledService();
    ASSERT_TRUE(sb::ads::video::isReady());
    const sb::ads::Interstitial before = ads.fullScreenAd;
    sb::LogCapture log;
    ASSERT_TRUE(ads.call(c.op));
    frames(1);
    EXPECT_EQ(shownKind(), FullScreenKind::Video);
    EXPECT_EQ(ads.fullScreenAd, before);  // neither asks for an interstitial
    EXPECT_EQ(log.count(kNotLoaded), c.logs ? 1u : 0u);
    if (c.logs) {
      EXPECT_GT(lineWith(log, kNotLoaded), lineWith(log, "video ads: show"));
    }
  }
}

}  // namespace
}  // namespace seabed::testing
