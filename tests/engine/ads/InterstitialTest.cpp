/*
 * Takes an interstitial through load, show, close and reload, and checks its loaded state, its log
 * lines and the order and thread of its events. A test creates a handle, registers handlers, calls
 * load, steps frames past the 1 s latency and then shows. Each frame is a quarter of a second, so
 * the step counts are exact deadlines: four frames for the latency, eight for the 2 s duration.
 * Handlers run on a worker thread while the calls and checks run on the test's own thread.
 */
#include <gtest/gtest.h>

#include "AdsTestSupport.h"

namespace sb::ads::testing {
namespace {

class InterstitialTest : public AdsTest {
 protected:
  // An interstitial that has loaded, with every event recorded.
  Interstitial loadedAd(Recorder& rec) {
    Interstitial ad = Interstitial::create("unit-full");
    recordAll(ad, rec);
    // The handlers are registered before the load, so the recorder starts with "loaded" and tests
    // can compare the whole event list.
    ad.load(AdRequest{});
    frames(4);
    // A fatal ASSERT needs a function returning void; this one returns the advert, so the check is
    // a non-fatal EXPECT.
    EXPECT_TRUE(ad.isLoaded());
    return ad;
  }
};

TEST_F(InterstitialTest, LoadedOnlyAfterItsLatencyWithOneEventFromTheWorker) {
  Recorder rec;
  Interstitial ad = Interstitial::create("unit-full");
  recordAll(ad, rec);
  ad.load(AdRequest{});
  // These frames end at 0.25, 0.5 and 0.75 s, all short of the latency.
  for (int i = 0; i < 3; ++i) {
    frames(1);
    EXPECT_FALSE(ad.isLoaded()) << "at " << time::unscaledTime() << " s";
  }
  EXPECT_TRUE(rec.events().empty());
  frames(1);  // 1.0 s
  EXPECT_TRUE(ad.isLoaded());
  // Fatal on a mismatch, because the next line indexes the first recorded thread and needs one to
  // exist.
  ASSERT_EQ(rec.events(), std::vector<std::string>{"loaded"});
  EXPECT_NE(rec.threads()[0], std::this_thread::get_id());
  // A further second with no new load; a repeated event would raise the count to 2.
  frames(4);
  EXPECT_EQ(rec.count("loaded"), 1u);
}

TEST_F(InterstitialTest, ShowsOnceAndIsNotLoadedAfterwards) {
  Recorder rec;
  Interstitial ad = loadedAd(rec);
  ad.show();
  // Showing uses up the loaded advert at once, before any frame has run.
  EXPECT_FALSE(ad.isLoaded());
  auto front = fullScreenAd();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->kind, FullScreenKind::Interstitial);
  EXPECT_EQ(front->adUnitId, "unit-full");

  // The capture starts after the first show, so the counted line can only come from the second.
  LogCapture log;
  ad.show();  // nothing loaded any more
  EXPECT_EQ(log.count("not loaded, nothing shown"), 1u);
  frames(1);
  EXPECT_EQ(rec.count("opened"), 1u);
  EXPECT_FALSE(ad.isLoaded());
}

TEST_F(InterstitialTest, HeadlessPlaceholderClosesItselfAfterItsDuration) {
  Recorder rec;
  Interstitial ad = loadedAd(rec);
  ad.show();
  frames(7);  // shown at 1.0 s; the 2 s duration ends at 3.0 s
  EXPECT_TRUE(fullScreenAdShowing());
  EXPECT_EQ(rec.count("closed"), 0u);
  // The eighth frame after the show reaches 3.0 s (8 x 0.25 s = 2 s), and the advert is gone
  // within that same frame.
  frames(1);
  EXPECT_FALSE(fullScreenAdShowing());
  EXPECT_EQ(rec.events(), (std::vector<std::string>{"loaded", "opened", "closed"}));
  for (auto id : rec.threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(InterstitialTest, WindowedPlaceholderStaysUntilThePlayerClosesIt) {
  engine::setHeadless(false);
  Recorder rec;
  Interstitial ad = loadedAd(rec);
  ad.show();
  // Forty frames are 10 s, five times the duration, so an advert that closed itself would be long
  // gone.
  frames(40);
  ASSERT_TRUE(fullScreenAdShowing());
  // The countdown stops at zero and does not run on into negative time.
  EXPECT_FLOAT_EQ(fullScreenAd()->remaining, 0.0f);
  EXPECT_EQ(rec.count("closed"), 0u);
  pressEscape();
  EXPECT_FALSE(fullScreenAdShowing());
  EXPECT_EQ(rec.count("closed"), 1u);
}

TEST_F(InterstitialTest, PlayerClosesWithEscapeOrTheCloseBoxAndClicksLeaveTheApp) {
  Recorder rec;
  Interstitial ad = loadedAd(rec);
  ad.show();
  frames(1);
  pressEscape();
  EXPECT_FALSE(fullScreenAdShowing());
  EXPECT_EQ(rec.count("closed"), 1u);

  // The same handle is loaded again after its close. Its handlers are still registered, so the
  // counts carry on and the second close makes 2.
  ad.load(AdRequest{});
  frames(4);
  ASSERT_TRUE(ad.isLoaded());
  ad.show();
  frames(1);
  // Kept for its closeRect, which is needed after the click on the advert itself.
  auto front = fullScreenAd();
  ASSERT_TRUE(front);
  // A click away from the close box reports "left" but does not close the advert.
  click({100, 100});  // the advert itself
  EXPECT_EQ(rec.count("left"), 1u);
  EXPECT_TRUE(fullScreenAdShowing());
  click(centre(front->closeRect));
  EXPECT_FALSE(fullScreenAdShowing());
  EXPECT_EQ(rec.count("closed"), 2u);
}

TEST_F(InterstitialTest, SecondAdvertWaitsUntilTheFirstIsClosed) {
  Recorder recA, recB;
  Interstitial a = Interstitial::create("unit-a");
  Interstitial b = Interstitial::create("unit-b");
  recordAll(a, recA);
  recordAll(b, recB);
  a.load(AdRequest{});
  b.load(AdRequest{});
  frames(4);
  a.show();
  // Shown while the first advert holds the screen: b is queued, not refused, and gets no "opened"
  // event yet.
  b.show();
  frames(1);
  EXPECT_EQ(fullScreenAd()->adUnitId, "unit-a");
  EXPECT_EQ(recB.count("opened"), 0u);
  pressEscape();
  // Closing a brings b to the front with no further show call.
  ASSERT_TRUE(fullScreenAdShowing());
  EXPECT_EQ(fullScreenAd()->adUnitId, "unit-b");
  frames(1);
  EXPECT_EQ(recA.count("closed"), 1u);
  EXPECT_EQ(recB.count("opened"), 1u);
}

TEST_F(InterstitialTest, LoadDuringALoadOrWhileLoadedIsIgnored) {
  Recorder rec;
  Interstitial ad = Interstitial::create("unit");
  recordAll(ad, rec);
  LogCapture log;
  ad.load(AdRequest{});
  frames(2);
  // At 0.5 s the first load is half done. It keeps its own deadline, since the later load at 1.0 s
  // is reported as already loaded.
  ad.load(AdRequest{});
  frames(2);
  ad.load(AdRequest{});
  // Eight frames are 2 s, twice the latency, so a load that had been queued instead of ignored
  // would add a second "loaded".
  frames(8);
  EXPECT_EQ(rec.events(), std::vector<std::string>{"loaded"});
  EXPECT_EQ(log.count("ignored, a load is under way"), 1u);
  EXPECT_EQ(log.count("ignored, already loaded"), 1u);
}

TEST_F(InterstitialTest, FailuresCarryTheirMessage) {
  Recorder rec;
  // An empty id still gives a handle that takes handlers; the refusal comes later, as a failure
  // event after load.
  Interstitial noId = Interstitial::create("");
  recordAll(noId, rec);
  noId.load(AdRequest{});
  frames(4);
  EXPECT_EQ(rec.events(), std::vector<std::string>{"failed: Invalid ad unit id"});
  EXPECT_FALSE(noId.isLoaded());
}

TEST_F(InterstitialTest, RemovedHandlerIsNotCalledAndOthersStillAre) {
  Recorder rec;
  Interstitial ad = Interstitial::create("unit");
  HandlerId gone = ad.onLoaded([&rec] { rec.note("gone"); });
  ad.onLoaded([&rec] { rec.note("kept"); });
  // Placed between two recording handlers on purpose. The exception is caught and logged with its
  // text, and the handler registered after it still runs.
  ad.onLoaded([] { throw std::runtime_error("handler broke"); });
  ad.onLoaded([&rec] { rec.note("after the throw"); });
  ad.removeHandler(gone);
  LogCapture log;
  ad.load(AdRequest{});
  frames(4);
  EXPECT_EQ(rec.events(), (std::vector<std::string>{"kept", "after the throw"}));
  EXPECT_TRUE(log.contains("handler broke"));
}

// The ad manager's way: a handler on the worker shows the advert once it loads and
// reloads it once it closes.
TEST_F(InterstitialTest, HandlersMayCallTheSdkFromTheWorker) {
  Recorder rec;
  Interstitial ad = Interstitial::create("unit");
  recordAll(ad, rec);
  // The handler holds its own copy of the handle, which refers to the same advert as the local
  // one.
  ad.onLoaded([ad] { ad.show(); });
  ad.onClosed([ad] { ad.load(AdRequest{}); });
  ad.load(AdRequest{});
  // On the fourth frame the load completes and the handler's show takes effect before frames()
  // returns.
  frames(4);
  EXPECT_TRUE(fullScreenAdShowing());
  frames(1 + 8);  // opened, then the 2 s duration
  EXPECT_EQ(rec.count("closed"), 1u);
  frames(5);  // the reload's latency, and the shown-on-load again
  EXPECT_EQ(rec.count("loaded"), 2u);
  EXPECT_TRUE(fullScreenAdShowing());
}

TEST_F(InterstitialTest, DestroyedHandleIsRefused) {
  Interstitial ad = Interstitial::create("unit");
  ad.destroy();
  // The capture begins after destroy, so it holds only what the four calls below log.
  LogCapture log;
  ad.load(AdRequest{});
  EXPECT_FALSE(ad.isLoaded());
  // Zero is the id handed back when no handler was registered.
  EXPECT_EQ(ad.onClosed([] {}), 0u);
  ad.show();
  // One line each for load, isLoaded, onClosed and show.
  EXPECT_EQ(log.count("unknown handle"), 4u);
  frames(4);
  EXPECT_FALSE(fullScreenAdShowing());
}

}  // namespace
}  // namespace sb::ads::testing
