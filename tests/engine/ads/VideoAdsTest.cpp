/*
 * Checks the video network, which is driven by free functions and one game id instead of an advert
 * handle. initialize starts the first fetch, isReady turns true after the 1 s latency, and show
 * plays the fetched video and reports Finished, Skipped or Failed to its callback. The callback
 * runs on the worker and writes to an Outcome shared with the fixture, so the tests step frames
 * and then read the results under its mutex.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AdsTestSupport.h"

namespace sb::ads::testing {
namespace {

class VideoAdsTest : public AdsTest {
 protected:
  // The result and the thread it came on; set once.
  struct Outcome {
    // Guards the two fields below, which the callback writes on the worker.
    std::mutex mutex;
    std::vector<video::ShowResult> results;
    std::thread::id thread;
  };
  std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();

  std::function<void(video::ShowResult)> recordResult() {
    // The callback owns a share of the outcome, so it has a valid place to write even if it
    // outlives the fixture.
    return [o = outcome](video::ShowResult r) {
      std::lock_guard lock(o->mutex);
      o->results.push_back(r);
      o->thread = std::this_thread::get_id();
    };
  }
  std::vector<video::ShowResult> results() {
    std::lock_guard lock(outcome->mutex);
    // Returns a copy made under the lock, so the caller compares a list the worker can no longer
    // change.
    return outcome->results;
  }
  void readyNetwork() {
    video::initialize("game-1", false);
    frames(4);
    ASSERT_TRUE(video::isReady());
  }
};

TEST_F(VideoAdsTest, ReadyOnlyAfterInitialisationAndTheLatency) {
  EXPECT_FALSE(video::isInitialized());
  // Two seconds pass without initialize: time alone does not start a fetch.
  frames(8);
  EXPECT_FALSE(video::isReady());
  video::initialize("game-1", false);  // at 2.0 s
  EXPECT_TRUE(video::isInitialized());
  // These frames end at 2.25, 2.5 and 2.75 s; the latency counts from the initialize call, so the
  // video is due at 3.0 s.
  for (int i = 0; i < 3; ++i) {
    frames(1);
    EXPECT_FALSE(video::isReady());
  }
  frames(1);
  EXPECT_TRUE(video::isReady());
}

TEST_F(VideoAdsTest, WatchedToTheEndFinishesOnTheWorker) {
  readyNetwork();
  video::show(recordResult());  // at 1.0 s, runs 2 s
  EXPECT_FALSE(video::isReady());
  auto front = fullScreenAd();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->kind, FullScreenKind::Video);
  EXPECT_EQ(front->adUnitId, "game-1");
  // Up to 2.75 s, one frame before the end, no result may arrive.
  frames(7);
  EXPECT_TRUE(results().empty());
  frames(1);
  ASSERT_EQ(results(), std::vector<video::ShowResult>{video::ShowResult::Finished});
  EXPECT_NE(outcome->thread, std::this_thread::get_id());
  EXPECT_FALSE(fullScreenAdShowing());
  EXPECT_TRUE(video::isReady());  // the next advert was fetched meanwhile
}

TEST_F(VideoAdsTest, PlayerSkippingGivesSkipped) {
  readyNetwork();
  video::show(recordResult());
  frames(1);
  pressEscape();
  EXPECT_FALSE(fullScreenAdShowing());
  // Ten frames run past the natural end of the video, so a Finished following the Skipped would
  // appear as a second entry.
  frames(10);
  EXPECT_EQ(results(), std::vector<video::ShowResult>{video::ShowResult::Skipped});
}

TEST_F(VideoAdsTest, NothingReadyGivesFailedAtTheNextFrame) {
  video::show(recordResult());  // not initialised
  video::initialize("game-1", false);
  video::show(recordResult());  // not fetched yet
  // Even a certain failure is not reported from inside show; it waits for the next frame and comes
  // from the worker.
  EXPECT_TRUE(results().empty());
  frames(1);
  EXPECT_EQ(results(), std::vector<video::ShowResult>(2, video::ShowResult::Failed));
  EXPECT_NE(outcome->thread, std::this_thread::get_id());
  EXPECT_FALSE(fullScreenAdShowing());
}

TEST_F(VideoAdsTest, PlainShowPlaysAndClosesItself) {
  readyNetwork();
  video::show();
  EXPECT_TRUE(fullScreenAdShowing());
  frames(8);
  EXPECT_FALSE(fullScreenAdShowing());
}

TEST_F(VideoAdsTest, InitialisesOnceAndRefusesAnEmptyGameId) {
  LogCapture log;
  video::initialize("", false);
  EXPECT_FALSE(video::isInitialized());
  video::initialize("game-1", false);
  video::initialize("game-2", true);
  EXPECT_EQ(log.count("refused, the game id is empty"), 1u);
  EXPECT_EQ(log.count("already initialised, ignored"), 1u);
  // Calls initialize a third time, which is ignored as well, and is used here for its wait. The
  // log counts are checked before it because it would raise them.
  readyNetwork();
  video::show();
  EXPECT_EQ(fullScreenAd()->adUnitId, "game-1");
}

TEST_F(VideoAdsTest, FillZeroIsNeverReadyAndLogsTheMissOnce) {
  AdSettings s = settings();
  s.fill = 0;
  configure(s);
  LogCapture log;
  video::initialize("game-1", false);
  // Ten seconds, ten times the latency, so a miss logged repeatedly would show in the count.
  frames(40);
  EXPECT_FALSE(video::isReady());
  EXPECT_EQ(log.count("video ads: no fill"), 1u);
}

}  // namespace
}  // namespace sb::ads::testing
