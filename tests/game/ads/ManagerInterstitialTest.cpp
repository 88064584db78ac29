// The manager's interstitial: the pending show that fires on the next completed
// load, its cancelling, the plain show that only loads, and the reload after close.
#include <gtest/gtest.h>

#include "AdsManagerFixture.h"

namespace seabed::testing {
namespace {

class ManagerInterstitialTest : public AdsManagerTest {
 protected:
  // A manager whose first load did not fill; later loads fill.
  static AdsManager& managerWithNothingLoaded() {
    restart(settingsWithFill(0));
    AdsManager& m = managerWithInterstitial();
    EXPECT_FALSE(m.interstitial.isLoaded());
    sb::ads::configure(settingsWithFill(1));
    return m;
  }
};

TEST_F(ManagerInterstitialTest, InitMakesLoadsThenRegistersClosedAndLoadedHandlers) {
  sb::LogCapture log;
  AdsManager& m = makeManager();
  m.initZeltoInterstitial(kRunFull);
  long made = lineWith(log, std::string("ads: interstitial create id=") + kRunFull);
  long load = lineWith(log, "ads: interstitial load handle=", made);
  long closed = lineWith(log, "add closed handler", load);
  long loaded = lineWith(log, "add loaded handler", closed);
  EXPECT_GE(made, 0);
  EXPECT_GT(load, made);
  EXPECT_GT(closed, load);  // the first load goes out before the handlers exist
  EXPECT_GT(loaded, closed);
  EXPECT_EQ(log.count(" add "), 2u);
}

TEST_F(ManagerInterstitialTest, PendingShowShowsOnTheCompletedLoadWithoutAnotherCall) {
  AdsManager& m = managerWithNothingLoaded();
  m.ShowInterstitail();
  EXPECT_TRUE(m.showZeltoInsterstitial);
  frames(1);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  wait(kLatency);
  EXPECT_TRUE(interstitialShowing());
  EXPECT_FALSE(m.showZeltoInsterstitial);
  EXPECT_EQ(sb::ads::fullScreenAd()->adUnitId, kRunFull);
}

TEST_F(ManagerInterstitialTest, HidingThePendingShowKeepsTheLoadedAdvertOffTheScreen) {
  AdsManager& m = managerWithNothingLoaded();
  m.ShowInterstitail();
  m.HideZeltoInterstitial();
  EXPECT_FALSE(m.showZeltoInsterstitial);
  wait(kLatency);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  EXPECT_TRUE(m.interstitial.isLoaded());  // loaded and kept for a later show
  m.ShowInterstitail();
  EXPECT_TRUE(interstitialShowing());
}

TEST_F(ManagerInterstitialTest, ShowZeltoWithNothingLoadedOnlyLoads) {
  AdsManager& m = managerWithNothingLoaded();
  sb::LogCapture log;
  m.showZelto();
  EXPECT_FALSE(m.showZeltoInsterstitial);
  EXPECT_EQ(log.count("ads: interstitial load handle="), 1u);
  wait(kLatency);
  EXPECT_TRUE(m.interstitial.isLoaded());
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  m.showZelto();
  EXPECT_TRUE(interstitialShowing());
}

TEST_F(ManagerInterstitialTest, AFailedLoadKeepsThePendingShowForTheNextLoad) {
  restart(settingsWithFill(0));
  AdsManager& m = managerWithInterstitial();
  m.ShowInterstitail();  // loads again; that load fails too
  wait(kLatency);
  EXPECT_TRUE(m.showZeltoInsterstitial);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  sb::ads::configure(settingsWithFill(1));
  m.showZelto();  // any later load: it shows at once when it completes
  wait(kLatency);
  EXPECT_TRUE(interstitialShowing());
  EXPECT_FALSE(m.showZeltoInsterstitial);
}

TEST_F(ManagerInterstitialTest, ClosingLogsAndLoadsTheNextAdvertIntoTheSameInterstitial) {
  AdsManager& m = managerWithInterstitial();
  uint64_t id = m.interstitial.id();
  sb::LogCapture log;
  m.ShowInterstitail();
  untilClosed();
  EXPECT_EQ(log.count("interstitial closed."), 1u);
  wait(kLatency);
  EXPECT_EQ(m.interstitial.id(), id);
  EXPECT_TRUE(m.interstitial.isLoaded());
  EXPECT_EQ(log.count("ads: interstitial load handle=" + std::to_string(id)), 1u);
  EXPECT_EQ(log.count("interstitial create"), 0u);
  m.ShowInterstitail();  // ready for the next show at once
  EXPECT_TRUE(interstitialShowing());
}

TEST_F(ManagerInterstitialTest, AnInterstitialMadeAgainReplacesTheFirst) {
  AdsManager& m = managerWithInterstitial();
  sb::ads::Interstitial first = m.interstitial;
  m.initZeltoInterstitial("unit-other");
  EXPECT_FALSE(first.valid());
  wait(kLatency);
  m.ShowInterstitail();
  ASSERT_TRUE(interstitialShowing());
  EXPECT_EQ(sb::ads::fullScreenAd()->adUnitId, "unit-other");
}

}  // namespace
}  // namespace seabed::testing
