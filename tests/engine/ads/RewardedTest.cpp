#include <gtest/gtest.h>

#include "AdsTestSupport.h"

namespace sb::ads::testing {
namespace {

class RewardedTest : public AdsTest {
 protected:
  RewardedVideo rv = RewardedVideo::instance();
  Recorder rec;

  void loadVideo() {
    rv.load(AdRequest{}, "unit-rewarded");
    frames(4);
    // A fatal assertion leaves only this helper, so the calling test goes on after a failed load.
    ASSERT_TRUE(rv.isLoaded());
  }
};

TEST_F(RewardedTest, EventsArriveInOrderOnTheWorkerThread) {
  recordAll(rv, rec);
  loadVideo();
  rv.show();  // at 1.0 s: a 2 s countdown
  EXPECT_FALSE(rv.isLoaded());
  // Seven frames reach 2.75 s, one frame short of the end of the countdown.
  frames(7);
  EXPECT_EQ(rec.count("rewarded coins 10"), 0u);
  frames(1);
  // Reward and close both fall in the eighth frame, with the reward first.
  EXPECT_EQ(rec.events(), (std::vector<std::string>{"loaded", "opened", "started",
                                                    "rewarded coins 10", "closed"}));
  auto threads = rec.threads();
  for (auto id : threads) {
    EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(id, threads[0]);  // one worker
  }
  EXPECT_FALSE(fullScreenAdShowing());
}

// An ad unit pays what the network's configuration of it says, and its advert
// says the same; a unit that pays nothing says so plainly.
TEST_F(RewardedTest, AUnitPaysAndSaysItsOwnReward) {
  engine::setHeadless(false);
  recordAll(rv, rec);
  struct Case {
    Reward reward;
    const char* event;
    const char* says;
  } cases[] = {{{"coins", 50}, "rewarded coins 50", "Reward earned: 50 coins"},
               {{"", 0}, "rewarded  0", "Watched: this video pays no reward"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    setUnitReward("unit-rewarded", c.reward);
    loadVideo();
    rv.show();
    frames(9);
    ASSERT_TRUE(fullScreenAd());
    EXPECT_TRUE(fullScreenAd()->rewardEarned);
    EXPECT_EQ(rec.count(c.event), 1u);
    EXPECT_EQ(render::overlayTextCount(c.says), 1);
    EXPECT_EQ(render::overlayTextCount("Reward earned: 10"), 0);
    click(centre(fullScreenAd()->closeRect));
  }
  // Another unit keeps the settings' reward.
  rv.load(AdRequest{}, "unit-other");
  frames(4);
  rv.show();
  frames(9);
  EXPECT_EQ(rec.count("rewarded coins 10"), 1u);
}

TEST_F(RewardedTest, WindowedRunCountsDownThenWaitsForThePlayerToClose) {
  engine::setHeadless(false);
  recordAll(rv, rec);
  loadVideo();
  rv.show();
  ASSERT_TRUE(fullScreenAd());
  // No frame has run since the show, so the full duration is left; two frames then take off 0.5 s.
  EXPECT_FLOAT_EQ(fullScreenAd()->remaining, 2.0f);
  frames(2);
  EXPECT_FLOAT_EQ(fullScreenAd()->remaining, 1.5f);
  EXPECT_FALSE(fullScreenAd()->rewardEarned);
  // Two and six frames make the 2 s: the reward is earned here although the advert stays open.
  frames(6);
  ASSERT_TRUE(fullScreenAd());
  EXPECT_TRUE(fullScreenAd()->rewardEarned);
  EXPECT_EQ(rec.count("rewarded coins 10"), 1u);
  frames(20);  // no self-closing with a window
  EXPECT_TRUE(fullScreenAdShowing());
  EXPECT_EQ(rec.count("closed"), 0u);
  click(centre(fullScreenAd()->closeRect));
  EXPECT_FALSE(fullScreenAdShowing());
  EXPECT_EQ(rec.count("closed"), 1u);
  // Closing after the reward does not pay it a second time.
  EXPECT_EQ(rec.count("rewarded coins 10"), 1u);
}

TEST_F(RewardedTest, ClosingDuringTheCountdownForfeitsTheReward) {
  recordAll(rv, rec);
  loadVideo();
  rv.show();
  frames(2);
  LogCapture log;
  pressEscape();
  // The close came 0.5 s into the countdown. Ten more frames run past the moment it would have
  // ended, so a late reward would be recorded.
  frames(10);
  EXPECT_EQ(rec.events(), (std::vector<std::string>{"loaded", "opened", "started", "closed"}));
  EXPECT_TRUE(log.contains("no reward"));
}

TEST_F(RewardedTest, FillZeroMakesEveryLoadFailWithAMessage) {
  AdSettings s = settings();
  s.fill = 0;
  configure(s);
  recordAll(rv, rec);
  Recorder recFull;
  Interstitial full = Interstitial::create("unit-full");
  recordAll(full, recFull);
  // Three rounds show that a failed load leaves the object free to load again, with one failure
  // event per attempt.
  for (int i = 0; i < 3; ++i) {
    rv.load(AdRequest{}, "unit-rewarded");
    full.load(AdRequest{});
    frames(4);
    EXPECT_FALSE(rv.isLoaded());
    EXPECT_FALSE(full.isLoaded());
  }
  // Parentheses, not braces: this builds a vector of three equal strings.
  EXPECT_EQ(rec.events(), std::vector<std::string>(3, "failed: No fill"));
  EXPECT_EQ(recFull.events(), std::vector<std::string>(3, "failed: No fill"));
  LogCapture log;
  rv.show();
  EXPECT_TRUE(log.has("ads: rewarded show: not loaded, nothing shown"));
  EXPECT_FALSE(fullScreenAdShowing());
}

TEST_F(RewardedTest, OneObjectForTheProcessAndEmptyHandlesDoNothing) {
  EXPECT_EQ(RewardedVideo::instance(), RewardedVideo::instance());
  // Made without instance(), so it refers to no advert.
  RewardedVideo none;
  EXPECT_FALSE(none.valid());
  LogCapture log;
  none.load(AdRequest{}, "unit");
  EXPECT_EQ(none.onRewarded([](const Reward&) {}), 0u);
  none.show();
  // One line each for load, onRewarded and show; valid() was called before the capture began.
  EXPECT_EQ(log.count("empty handle"), 3u);
  frames(4);
  EXPECT_FALSE(rv.isLoaded());  // the empty handle's load went nowhere
}

TEST_F(RewardedTest, RemovedHandlersAreNotPaidAndTheLiveOnesOnce) {
  // Atomic because the handlers add to them on the worker while the test reads them on its own
  // thread.
  std::atomic<int> oldPaid = 0, livePaid = 0;
  HandlerId old = rv.onRewarded([&](const Reward&) { ++oldPaid; });
  rv.onRewarded([&](const Reward& r) { livePaid += static_cast<int>(r.amount); });
  rv.removeHandler(old);
  loadVideo();
  rv.show();
  frames(8);
  EXPECT_EQ(oldPaid, 0);
  // One payment of the default 10; a handler called twice would give 20.
  EXPECT_EQ(livePaid, 10);
}

// The game's way of paying the reward: posted from the worker, applied on the main
// thread in the same frame (headless runs wait for the worker before posted work).
TEST_F(RewardedTest, WorkPostedByAHandlerRunsOnTheMainThreadInTheSameFrame) {
  // ranOn and ranAt are written by the posted work on the main thread, the one that reads them.
  // postedAt is written on the worker and is therefore guarded by the mutex.
  std::thread::id ranOn;
  uint64_t postedAt = 0, ranAt = 0;
  std::mutex mu;
  rv.onRewarded([&](const Reward&) {
    {
      std::lock_guard lock(mu);
      postedAt = time::frameCount();
    }
    postToMainThread([&] {
      ranOn = std::this_thread::get_id();
      ranAt = time::frameCount();
    });
  });
  loadVideo();
  rv.show();
  frames(8);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  std::lock_guard lock(mu);
  EXPECT_EQ(ranAt, postedAt);
  // Both numbers start at 0 and would be equal if nothing had run, so this proves that the work
  // was executed.
  EXPECT_NE(ranAt, 0u);
}

// The ad manager's way: the closed handler loads the next video.
TEST_F(RewardedTest, ClosedHandlerCanLoadTheNextVideo) {
  recordAll(rv, rec);
  rv.onClosed([this] { rv.load(AdRequest{}, "unit-rewarded"); });
  loadVideo();
  rv.show();
  frames(8);
  ASSERT_EQ(rec.count("closed"), 1u);
  // The reload was asked for at the close, and its own latency is still to run.
  EXPECT_FALSE(rv.isLoaded());
  frames(5);
  EXPECT_TRUE(rv.isLoaded());
  EXPECT_EQ(rec.count("loaded"), 2u);
}

TEST_F(RewardedTest, RewardComesFromTheSettings) {
  AdSettings s = settings();
  s.rewardType = "gems";
  s.rewardAmount = 2.5;
  configure(s);
  recordAll(rv, rec);
  loadVideo();
  rv.show();
  frames(8);
  // The amount keeps its fraction, where the default prints as a plain 10.
  EXPECT_EQ(rec.count("rewarded gems 2.5"), 1u);
}

// The same script with a fill rate of one half, run twice, gives the same events
// at the same frames.
TEST_F(RewardedTest, HeadlessRunsRepeatExactly) {
  auto run = [] {
    AdSettings s;
    s.fill = 0.5;
    s.latency = 0.5;
    s.duration = 1;
    // The trace holds frame numbers, so both runs begin with a restart and the same settings, not
    // where the last run ended.
    restart(s);
    // Shared ownership: the handlers hold the recorder through their copies of note and stay
    // registered after this lambda has returned.
    auto trace = std::make_shared<Recorder>();
    auto note = [trace](const std::string& what) {
      trace->note(what + "@" + std::to_string(time::frameCount()));
    };
    RewardedVideo v = RewardedVideo::instance();
    v.onLoaded([note] { note("loaded"); });
    v.onFailedToLoad([note](const std::string&) { note("failed"); });
    v.onRewarded([note](const Reward&) { note("rewarded"); });
    // From here the handlers keep the script going by themselves: a load leads to a show, a close
    // to the next load, and a failure to another try.
    v.onClosed([note, v] {
      note("closed");
      v.load(AdRequest{}, "unit");
    });
    v.onLoaded([v] { v.show(); });
    v.onFailedToLoad([v](const std::string&) { v.load(AdRequest{}, "unit"); });
    v.load(AdRequest{}, "unit");
    // A successful round takes at least 1.5 s, six frames, so 120 frames leave room for many
    // rounds of both outcomes.
    frames(120);
    return trace->events();
  };
  auto first = run();
  auto second = run();
  EXPECT_EQ(first, second);
  // Two empty traces would also be equal. Looking for each prefix, with the frame number left
  // open, proves that loads, failures and rewards took place.
  auto has = [&](const std::string& prefix) {
    return std::any_of(first.begin(), first.end(),
                       [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("loaded@"));
  EXPECT_TRUE(has("failed@"));
  EXPECT_TRUE(has("rewarded@"));
}

}  // namespace
}  // namespace sb::ads::testing
