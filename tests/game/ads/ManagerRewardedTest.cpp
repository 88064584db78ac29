// The manager's rewarded video: its handlers' lines, "GetReward", the reload after
// every close, one registration however often it is requested; and the video
// network's result-reporting show.
#include <gtest/gtest.h>

#include "AdsManagerFixture.h"
#include "game/state/Keys.h"

namespace seabed::testing {
namespace {

using sb::ads::FullScreenKind;

class ManagerRewardedTest : public AdsManagerTest {
 protected:
  // Shows the loaded video and runs frames until it has paid, closed and the
  // next one has loaded.
  static void watch(AdsManager& m) {
    // A failed ASSERT returns from this helper only, not from the calling test, so the checks
    // after watch still run.
    ASSERT_TRUE(m.rewardBasedVideo.isLoaded());
    m.ShowRewardBasedVideo();
    ASSERT_TRUE(showing(FullScreenKind::Rewarded));
    // Closing makes the manager request the next video by itself, and kLatency covers that load.
    // Without the wait, the Loaded line would be checked too early.
    untilClosed();
    wait(kLatency);
  }
};

TEST_F(ManagerRewardedTest, AWatchedVideoLogsItsRewardSetsGetRewardAndLoadsTheNext) {
  AdsManager& m = managerWithRewarded();
  sb::prefs::setInt(keys::kCoins, 70);
  sb::LogCapture log;
  watch(m);
  for (const char* line : {"HandleRewardBasedVideoOpened event received",
                           "HandleRewardBasedVideoStarted event received",
                           "HandleRewardBasedVideoRewarded event received for 0 coins",
                           "HandleRewardBasedVideoClosed event received",
                           "HandleRewardBasedVideoLoaded event received."})
    EXPECT_EQ(log.count(line), 1u) << line;
  EXPECT_EQ(sb::prefs::getString(keys::kGetReward), "true");
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 70);  // the manager pays no coins
  EXPECT_EQ(log.count(std::string("ads: rewarded load id=") + kRunRewarded), 1u);
  EXPECT_TRUE(m.rewardBasedVideo.isLoaded());
  EXPECT_EQ(m.rewardedVideoID, kRunRewarded);
}

TEST_F(ManagerRewardedTest, AfterManyVideosAndRequestsEveryEventStillLogsOneLine) {
  AdsManager& m = managerWithRewarded();
  sb::LogCapture log;
  constexpr int kVideos = 5;
  for (int i = 0; i < kVideos; ++i) {
    m.RequestRewardBasedVideo(kRunRewarded);  // again: no second registration
    watch(m);
  }
  // The handlers were added inside managerWithRewarded, before the capture, so an add line here
  // would mean a second registration.
  EXPECT_EQ(log.count("ads: rewarded add "), 0u);
  // Were each request to add the handlers again, the five videos would be reported 2 + 3 + 4 + 5 +
  // 6 = 20 times instead of 5. The Loaded count also shows that a request made while a video is
  // ready brings no extra load result.
  for (const char* line : {"HandleRewardBasedVideoOpened event received",
                           "HandleRewardBasedVideoStarted event received",
                           "HandleRewardBasedVideoRewarded event received for ",
                           "HandleRewardBasedVideoClosed event received",
                           "HandleRewardBasedVideoLoaded event received."})
    EXPECT_EQ(log.count(line), static_cast<size_t>(kVideos)) << line;
}

TEST_F(ManagerRewardedTest, TheFirstRequestRegistersSixHandlersInOrderThenLoads) {
  AdsManager& m = makeManager();
  sb::LogCapture log;
  m.RequestRewardBasedVideo(kRunRewarded);
  long at = 0;
  for (const char* ev : {"loaded", "failed-to-load", "opened", "started", "rewarded", "closed"}) {
    // Each search starts one past the previous hit, so a handler added too early counts as
    // missing, and a miss is negative and fails the comparison.
    long next = lineWith(log, std::string("ads: rewarded add ") + ev + " handler", at);
    ASSERT_GE(next, at) << ev;
    at = next + 1;
  }
  // Here the load must follow the last handler, whereas the ADS service issues its first load
  // before adding its handlers.
  EXPECT_GT(lineWith(log, "ads: rewarded load id=", at), 0);
  EXPECT_EQ(log.count("left-application handler"), 0u);  // no handler for leaving
  EXPECT_EQ(AdsManager::staticClassInfo().field("rewardBasedVideo")->text(m), "rewarded video");
}

TEST_F(ManagerRewardedTest, ShowingBeforeItHasLoadedRequestsAgainAndSaysSo) {
  restart(settingsWithFill(0));
  AdsManager& m = managerWithRewarded();  // the load failed
  sb::LogCapture log;
  // The fill changes without a restart and before the show, so the load that this show starts can
  // succeed.
  sb::ads::configure(settingsWithFill(1));
  m.ShowRewardBasedVideo();
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  long load = lineWith(log, std::string("ads: rewarded load id=") + kRunRewarded);
  EXPECT_GE(load, 0);
  // Searching from the load line for a later index proves the order: the manager requests first,
  // then reports that it is not ready.
  EXPECT_GT(lineWith(log, "Reward based video ad is not ready yet.", load), load);
  wait(kLatency);
  m.ShowRewardBasedVideo();
  EXPECT_TRUE(showing(FullScreenKind::Rewarded));
}

TEST_F(ManagerRewardedTest, AFailedLoadLogsTheSdksMessage) {
  restart(settingsWithFill(0));
  sb::LogCapture log;
  managerWithRewarded();
  EXPECT_EQ(log.count("HandleRewardBasedVideoFailedToLoad event received with message: No fill"),
            1u);
}

struct AmountCase {
  double amount;
  const char* text;
};
class RewardAmountText : public AdsManagerTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(RewardAmountText, WholeAmountsPrintWithoutAFraction) {
  AdsManager& m = makeManager();
  sb::LogCapture log;
  // The handler is called directly, with no video involved. Comparing the whole capture also shows
  // that it logs nothing else.
  m.HandleRewardBasedVideoRewarded({"gems", GetParam().amount});
  EXPECT_EQ(
      log.lines(),
      (std::vector<std::string>{std::string("HandleRewardBasedVideoRewarded event received for ") +
                                GetParam().text + " gems"}));
}

// The amounts cover the usual formatting traps: a plain stream would print 1e6 as 1e+06, and
// std::to_string would print 10 as 10.000000 and 0.1 as 0.100000.
INSTANTIATE_TEST_SUITE_P(Amounts, RewardAmountText,
                         ::testing::Values(AmountCase{10, "10"}, AmountCase{0, "0"},
                                           AmountCase{2.5, "2.5"}, AmountCase{0.1, "0.1"},
                                           AmountCase{1e6, "1000000"}, AmountCase{-3, "-3"}));

// ---- The video network's result-reporting show ----

TEST_F(ManagerRewardedTest, NotReadyTheReportingShowSaysItFailedToFetch) {
  AdsManager& m = makeManager();  // the network is not even initialised
  sb::LogCapture log;
  m.ShowRewardedQuilmADS();
  EXPECT_EQ(log.count("QuilmAD Failed to Fetch"), 1u);
  frames(2);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  EXPECT_EQ(log.count("Result was"), 0u);
}

// name is both the first line expected in the log and the suffix of the test's name, so it can
// hold no spaces or punctuation.
struct ResultCase {
  const char* name;
  bool skip;
  const char* second;
};
class ReportingShow : public AdsManagerTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ReportingShow, LogsTheResultThenWhetherItWasWatched) {
  AdsManager& m = makeManager();
  m.InitQuilmadd(kGame);
  wait(kLatency);
  sb::LogCapture log;
  m.ShowRewardedQuilmADS();
  ASSERT_TRUE(showing(FullScreenKind::Video));
  if (GetParam().skip) {
    // The key stays down for one frame so that the frame can see the press, and is then released
    // so that it is not held in later ones.
    sb::input::feedKey("escape", true);
    frames(1);
    sb::input::feedKey("escape", false);
  }
  untilClosed();
  frames(1);
  long first = lineWith(log, "video ads: video ");
  ASSERT_GE(first, 0);
  auto lines = log.lines();
  std::vector<std::string> mine;
  // Only lines after the network's first video line are kept, less those starting with either ad
  // log prefix. What is left must be exactly the manager's two lines, for a skip "Skipped" and
  // then "No award given. Result was :: Skipped".
  for (const auto& l : std::vector<std::string>(lines.begin() + first + 1, lines.end()))
    if (l.rfind("video ads:", 0) != 0 && l.rfind("ads:", 0) != 0) mine.push_back(l);
  EXPECT_EQ(mine, (std::vector<std::string>{GetParam().name, GetParam().second}));
  EXPECT_FALSE(sb::prefs::hasKey(keys::kCoins));
  EXPECT_FALSE(sb::prefs::hasKey(keys::kGetReward));
}

INSTANTIATE_TEST_SUITE_P(
    Results, ReportingShow,
    ::testing::Values(ResultCase{"Finished", false, "Watched full Video . Result was :: Finished"},
                      ResultCase{"Skipped", true, "No award given. Result was :: Skipped"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerRewardedTest, TheVideoNetworkIsInitialisedOnlyOnce) {
  AdsManager& m = makeManager();
  sb::LogCapture log;
  m.InitQuilmadd(kGame);
  // The second call names another game and must change nothing: there is one initialize line, and
  // it carries kGame.
  m.InitQuilmadd("another-game");
  EXPECT_EQ(log.count("video ads: initialize "), 1u);
  EXPECT_EQ(log.count(std::string("video ads: initialize game=") + kGame + " test=off"), 1u);
}

}  // namespace
}  // namespace seabed::testing
