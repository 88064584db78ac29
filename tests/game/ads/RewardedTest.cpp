// The rewarded video: showing and loading, the seven handlers' log lines, and the
// reward that arrives on the SDK's thread and is paid into "coins" there.
#include <gtest/gtest.h>

#include <thread>

#include "AdsServiceFixture.h"
#include "game/ads/AdConfig.h"
#include "game/state/Keys.h"

namespace seabed::testing {
namespace {

class RewardedTest : public AdsServiceTest {
 protected:
  // Shows the loaded rewarded video and runs frames until it has paid and closed.
  static void watchToTheEnd(ADS& ads) {
    ASSERT_TRUE(ads.rewardBasedVideo.isLoaded());
    ads.Show_RewardBasedAd();
    wait(kDuration);
    ASSERT_FALSE(sb::ads::fullScreenAdShowing());
  }
};

TEST_F(RewardedTest, TwoWatchedVideosPayOneHundredInAll) {
  ADS& ads = settledService();
  sb::prefs::setInt(keys::kCoins, 30);
  sb::LogCapture log;
  watchToTheEnd(ads);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 80);

  // Closing loads nothing; the next show starts the load and shows nothing now.
  ASSERT_FALSE(ads.rewardBasedVideo.isLoaded());
  ads.Show_RewardBasedAd();
  frames(1);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  wait(kLatency);
  watchToTheEnd(ads);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 130);

  for (const char* line : {"HandleRewardBasedVideoOpened event received",
                           "HandleRewardBasedVideoStarted event received",
                           "HandleRewardBasedVideoClosed event received"})
    EXPECT_EQ(log.count(line), 2u) << line;
  EXPECT_EQ(log.count("HandleRewardBasedVideoLoaded event received"), 1u);
}

// The video pays what its advert says it paid: the SDK reports the unit's reward
// as the 50 coins the service adds.
TEST_F(RewardedTest, TheAdvertSaysWhatTheVideoPays) {
  ADS& ads = settledService();
  sb::LogCapture log;
  watchToTheEnd(ads);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), keys::kRewardedVideoCoins);
  const sb::ads::Reward r = sb::ads::unitReward(adconfig::kRewardedId);
  EXPECT_EQ(r.type, "coins");
  EXPECT_EQ(r.amount, keys::kRewardedVideoCoins);
  EXPECT_TRUE(log.contains("type=coins amount=50"));
}

TEST_F(RewardedTest, ARewardWithNoCoinsStoredStoresFifty) {
  ADS& ads = settledService();
  ASSERT_FALSE(sb::prefs::hasKey(keys::kCoins));
  watchToTheEnd(ads);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 50);
}

// Rewards raised on the SDK's thread are paid there, before the event returns, as
// additions: a showroom's spend before and after them keeps every coin.
TEST_F(RewardedTest, RewardsFromAnotherThreadArePaidBeforeTheEventReturns) {
  ADS& ads = settledService();
  sb::prefs::setInt(keys::kCoins, 1000);
  std::thread sdk([&] {
    ads.HandleRewardBasedVideoRewarded({"coins", 10});
    ads.HandleRewardBasedVideoRewarded({"gems", 999});  // type and amount play no part
  });
  sdk.join();
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 1100);
  sb::prefs::addInt(keys::kCoins, -100);  // a showroom's unlock
  frames(5);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 1000);  // paid once each
}

TEST_F(RewardedTest, ShowWithNothingLoadedStartsALoadAndTheNextCallShows) {
  restart(settingsWithFill(0));
  ADS& ads = settledService();  // the start-up load failed
  ASSERT_FALSE(ads.rewardBasedVideo.isLoaded());

  sb::LogCapture log;
  sb::ads::AdSettings filling = settingsWithFill(1);
  sb::ads::configure(filling);
  ads.Show_RewardBasedAd();
  frames(1);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  EXPECT_EQ(log.count("ads: rewarded load id="), 1u);
  wait(kLatency);
  EXPECT_TRUE(log.has("HandleRewardBasedVideoLoaded event received"));
  ads.Show_RewardBasedAd();
  frames(1);
  ASSERT_TRUE(sb::ads::fullScreenAd().has_value());
  EXPECT_EQ(sb::ads::fullScreenAd()->kind, sb::ads::FullScreenKind::Rewarded);
}

TEST_F(RewardedTest, AFailedLoadLogsTheSdksMessage) {
  restart(settingsWithFill(0));
  sb::LogCapture log;
  settledService();
  const std::string prefix = "HandleRewardBasedVideoFailedToLoad event received with message: ";
  long at = lineWith(log, prefix);
  ASSERT_GE(at, 0);
  EXPECT_GT(log.lines()[static_cast<size_t>(at)].size(), prefix.size());  // the message follows
  EXPECT_EQ(log.count("HandleRewardBasedVideoLoaded"), 0u);
}

TEST_F(RewardedTest, HandlersWriteTheirLinesExactly) {
  ADS& ads = makeService();
  sb::LogCapture log;
  ads.HandleRewardBasedVideoLoaded();
  ads.HandleRewardBasedVideoFailedToLoad("No fill");
  ads.HandleRewardBasedVideoOpened();
  ads.HandleRewardBasedVideoStarted();
  ads.HandleRewardBasedVideoClosed();
  ads.HandleRewardBasedVideoLeftApplication();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "HandleRewardBasedVideoLoaded event received",
                "HandleRewardBasedVideoFailedToLoad event received with message: No fill",
                "HandleRewardBasedVideoOpened event received",
                "HandleRewardBasedVideoStarted event received",
                "HandleRewardBasedVideoClosed event received",
                "HandleRewardBasedVideoLeftApplication event received"}));
}

// A service that is gone is no longer paid for events: its handlers came off with it,
// and the next scene's service pays each reward once.
TEST_F(RewardedTest, OnlyTheLiveServiceIsPaid) {
  ADS& first = settledService();
  sb::Object::destroy(first.object());
  frames(1);
  ADS& next = makeService("Next");
  frames(1);
  wait(kLatency);
  watchToTheEnd(next);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 50);
}

}  // namespace
}  // namespace seabed::testing
