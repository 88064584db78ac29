// Rewards raised on many threads at once, as an ad network that calls back from
// its own threads may raise them, at the ad service (+50 coins each) and at the
// manager ("GetReward"), while the main thread runs frames and a screen spends
// coins. Every reward is paid exactly once and lands in the file. Run under the
// thread sanitizer too (the tsan pass of ./check), which fails on any data race.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "AdsManagerFixture.h"
#include "game/state/Keys.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace seabed::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kThreads = 8;
constexpr int kEventsPerThread = 1000;

class RewardThreadsTest : public AdsManagerTest {
 protected:
  void SetUp() override {
    AdsManagerTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "seabed-rewards-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(sb::prefs::open(dir_));
  }
  void TearDown() override {
    AdsManagerTest::TearDown();
    sb::prefs::openInMemory();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(RewardThreadsTest, EightThreadsOfAThousandRewardsEachArePaidExactlyOnce) {
  ADS& service = settledService();
  AdsManager& manager = makeManager();
  constexpr int32_t kStart = 1000;
  sb::prefs::setInt(keys::kCoins, kStart);
  frames(1);

  sb::LogCapture log;
  std::atomic<int> running{kThreads};
  std::atomic<bool> go{false};
  std::vector<std::thread> sdk;
  for (int t = 0; t < kThreads; ++t)
    sdk.emplace_back([&] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kEventsPerThread; ++i) {
        service.HandleRewardBasedVideoRewarded({"coins", 10});
        manager.HandleRewardBasedVideoRewarded({"coins", 10});
      }
      running.fetch_sub(1);
    });
  go.store(true);
  // The main thread goes on with its frames meanwhile, and a screen spends a coin
  // in each of them, as the showrooms spend: an addition to the balance.
  int spent = 0;
  for (int n = 0; running.load() > 0 || n < 10; ++n) {
    sb::prefs::addInt(keys::kCoins, -1);
    ++spent;
    frames(1);
  }
  for (auto& t : sdk) t.join();
  frames(1);

  const int32_t expected = kStart + kThreads * kEventsPerThread * 50 - spent;
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), expected);
  EXPECT_EQ(expected - kStart + spent, 400000);
  EXPECT_EQ(sb::prefs::getString(keys::kGetReward), "true");
  EXPECT_EQ(log.count("HandleRewardBasedVideoRewarded event received for 10 coins"),
            static_cast<size_t>(kThreads * kEventsPerThread));
  frames(5);
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), expected);  // nothing paid twice

  // All of it reached the file.
  sb::prefs::close();
  ASSERT_TRUE(sb::prefs::open(dir_));
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), expected);
  EXPECT_EQ(sb::prefs::getString(keys::kGetReward), "true");
}

// A reward is on disk by the time its event returns to the SDK: a kill right
// after it (no frame, no close, nothing run on the main thread) loses nothing.
TEST_F(RewardThreadsTest, ARewardIsOnDiskWhenItsEventReturns) {
  ADS& service = settledService();
  AdsManager& manager = makeManager();
  const fs::path file = dir_ / "prefs.db";
  std::thread sdk([&] {
    service.HandleRewardBasedVideoRewarded({"coins", 10});
    manager.HandleRewardBasedVideoRewarded({"coins", 10});
  });
  sdk.join();
  EXPECT_EQ(sb::prefs::testing::onDisk(file, keys::kCoins), "50");
  EXPECT_EQ(sb::prefs::testing::onDisk(file, keys::kGetReward), "true");
}

}  // namespace
}  // namespace seabed::testing
