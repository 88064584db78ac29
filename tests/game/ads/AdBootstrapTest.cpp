// The ad bootstrap: the once-per-run set-up of the kept manager in the first scene
// and its banner 0.5 s of game time later; later scenes only reset the time scale;
// the operations it offers buttons; and the `ads` component, which does nothing.
#include <gtest/gtest.h>

#include "AdsManagerFixture.h"
#include "game/ads/adsHooks.h"
#include "game/scenes/AdBootstrapScene.h"
#include "game/state/Keys.h"

namespace seabed::testing {
namespace {

class AdBootstrapTest : public AdsManagerTest {
 protected:
  void SetUp() override {
    AdsManagerTest::SetUp();
    // The title holds the manager and the bootstrap; so does a later visit of it.
    sb::scenes::registerScene("title", [] { addAdBootstrap(); });
    sb::scenes::registerScene("garage", [] { sb::Object::create("Other"); });
    sb::scenes::setBuildList({"title", "garage"});
  }
  static bool bannerUp() {
    return AdsManagerTest::fieldTextOf(AdsManager::Instance(), "bannerOnScreen") == "true";
  }
  static void loadScene(const std::string& name) {
    ASSERT_TRUE(sb::scenes::load(name));
    frames(2);
  }
};

TEST_F(AdBootstrapTest, TheFirstSceneSetsUpOnceAndShowsTheBannerHalfASecondLater) {
  sb::LogCapture log;
  ASSERT_TRUE(sb::scenes::loadNow("title"));
  frames(1);
  EXPECT_EQ(log.count("ads: banner create"), 1u);
  EXPECT_EQ(log.count(std::string("ads: banner create id=") + adconfig::kRunBannerId +
                      " size=320x50 pos=top"),
            1u);
  EXPECT_EQ(log.count("ads: interstitial load"), 1u);
  EXPECT_EQ(log.count(std::string("ads: interstitial create id=") + adconfig::kRunInterstitialId),
            1u);
  EXPECT_EQ(log.count("video ads: initialize "), 1u);
  EXPECT_EQ(log.count(std::string("video ads: initialize game=") + adconfig::kRunVideoGameId +
                      " test=off"),
            1u);
  EXPECT_EQ(log.count("ads: rewarded"), 0u);  // only a button requests the video
  // Banner, then interstitial, then the video network.
  long banner = lineWith(log, "ads: banner create"), full = lineWith(log, "interstitial create"),
       video = lineWith(log, "video ads: initialize ");
  EXPECT_LT(banner, full);
  EXPECT_LT(full, video);
  EXPECT_FALSE(adInitialize::initializeOnce);
  EXPECT_TRUE(AdsManager::BannerAtLeft);
  EXPECT_EQ(AdsManager::Instance().object().name(), "AdsManager");

  // Loaded after 0.25 s but hidden until the timed show at 0.5 s.
  while (sb::time::time() < 0.45f) frames(1);
  EXPECT_TRUE(AdsManager::Instance().bannerView.isLoaded());
  EXPECT_FALSE(bannerUp());
  EXPECT_EQ(log.count("ads: banner show"), 0u);
  while (sb::time::time() < 0.55f) frames(1);
  EXPECT_TRUE(bannerUp());
  EXPECT_EQ(log.count("ads: banner show"), 1u);
}

TEST_F(AdBootstrapTest, TheBannerWaitsForHalfASecondOfGameTime) {
  ASSERT_TRUE(sb::scenes::loadNow("title"));
  frames(1);
  sb::time::setTimeScale(0.5f);  // game time runs at half speed: 1 s of frames
  for (int i = 0; i < 55; ++i) frames(1);
  EXPECT_FALSE(bannerUp());
  for (int i = 0; i < 10; ++i) frames(1);
  EXPECT_TRUE(bannerUp());
}

// The timed show belongs to the title's bootstrap: leaving within the 0.5 s ends
// it, and the banner stays hidden until something shows it.
TEST_F(AdBootstrapTest, LeavingTheTitleWithinHalfASecondLeavesTheBannerHidden) {
  ASSERT_TRUE(sb::scenes::loadNow("title"));
  frames(6);
  loadScene("garage");
  wait(1);
  EXPECT_TRUE(AdsManager::Instance().bannerView.isLoaded());
  EXPECT_FALSE(bannerUp());
  AdsManager::Instance().showBanner();
  frames(1);
  EXPECT_TRUE(bannerUp());
}

TEST_F(AdBootstrapTest, LaterScenesResetAFrozenTimeScaleAndMakeNoAdCall) {
  ASSERT_TRUE(sb::scenes::loadNow("title"));
  wait(0.6);
  ASSERT_TRUE(bannerUp());
  AdsManager& kept = AdsManager::Instance();
  sb::ads::Banner banner = kept.bannerView;
  loadScene("garage");
  sb::time::setTimeScale(0);  // a pause left the game frozen

  sb::LogCapture log;
  loadScene("title");
  EXPECT_FLOAT_EQ(sb::time::timeScale(), 1);
  for (const auto& line : log.lines()) {
    EXPECT_NE(line.rfind("ads: ", 0), 0u) << line;
    EXPECT_NE(line.rfind("video ads: ", 0), 0u) << line;
  }
  EXPECT_EQ(log.count("AdsManager: one is kept already"), 1u);  // the title's own copy
  EXPECT_EQ(&AdsManager::Instance(), &kept);
  EXPECT_EQ(kept.bannerView, banner);
  wait(1);
  EXPECT_TRUE(bannerUp());  // up all along, never shown twice
  EXPECT_EQ(log.count("ads: banner show"), 0u);
}

TEST_F(AdBootstrapTest, EveryBootstrapResetsTheTimeScaleEvenWhenItSetsNothingUp) {
  adInitialize::initializeOnce = false;
  sb::time::setTimeScale(0);
  sb::LogCapture log;
  sb::Object::create("Boot").add<adInitialize>();
  frames(1);
  EXPECT_FLOAT_EQ(sb::time::timeScale(), 1);
  EXPECT_EQ(log.count("ads"), 0u);
  EXPECT_FALSE(AdsManager::hasInstance());
}

struct ForwardCase {
  const char* op;
  const char* logFragment;  // what the manager's call writes
};
class BootstrapForwards : public AdBootstrapTest,
                          public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(BootstrapForwards, EachOperationReachesTheKeptManager) {
  ASSERT_TRUE(sb::scenes::loadNow("title"));
  wait(0.6);
  adInitialize& boot = sb::findFirst<adInitialize>().get();
  if (std::string(GetParam().op) == "showZeltoRewarded") boot.requestZeltoRewarded();
  wait(kLatency);
  sb::LogCapture log;
  ASSERT_TRUE(boot.call(GetParam().op));
  EXPECT_TRUE(log.contains(GetParam().logFragment)) << GetParam().op;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, BootstrapForwards,
    ::testing::Values(ForwardCase{"requestZeltoRewarded",
                                  "ads: rewarded load id=seabed-run-rewarded-000000001"},
                      ForwardCase{"showZeltoRewarded", "ads: rewarded show"},
                      ForwardCase{"showZeltoBanner", "ads: banner show handle="},
                      ForwardCase{"hideZeltoBanner", "ads: banner hide handle="},
                      ForwardCase{"showZeltoInterstitial", "ads: interstitial show handle="},
                      ForwardCase{"showQuilmAD", "video ads: show"}),
    [](const auto& info) { return std::string(info.param.op); });

TEST_F(AdBootstrapTest, HideInterstitialCancelsThePendingShow) {
  ASSERT_TRUE(sb::scenes::loadNow("title"));
  frames(1);
  adInitialize& boot = sb::findFirst<adInitialize>().get();
  boot.showZeltoInterstitial();  // not loaded yet: pending
  EXPECT_TRUE(AdsManager::Instance().showZeltoInsterstitial);
  boot.hideInterstitial();
  EXPECT_FALSE(AdsManager::Instance().showZeltoInsterstitial);
  wait(kLatency);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
}

TEST_F(AdBootstrapTest, ShowTrandelAdChangesNothing) {
  ASSERT_TRUE(sb::scenes::loadNow("title"));
  wait(0.6);
  sb::prefs::setInt(keys::kCoins, 5);
  adInitialize& boot = sb::findFirst<adInitialize>().get();
  auto banners = sb::ads::visibleBanners().size();
  sb::LogCapture log;
  boot.showTrandelAD();
  frames(2);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(sb::ads::visibleBanners().size(), banners);
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  EXPECT_EQ(sb::prefs::getInt(keys::kCoins), 5);
  EXPECT_FLOAT_EQ(sb::time::timeScale(), 1);
}

TEST_F(AdBootstrapTest, TheAdsComponentPlacesNothingInAnyScene) {
  for (const char* scene : {"title", "garage", "unlisted"}) {
    SCOPED_TRACE(scene);
    if (std::string(scene) == "unlisted") {
      sb::scenes::registerScene(scene, [] {});
      ASSERT_TRUE(sb::scenes::loadNow(scene));  // not in the build list: index -1
      ASSERT_EQ(sb::scenes::activeIndex(), -1);
    } else {
      ASSERT_TRUE(sb::scenes::loadNow(scene));
    }
    wait(0.6);
    ads& a = sb::Object::create("Ads").add<ads>();
    frames(1);
    auto banners = sb::ads::visibleBanners().size();
    sb::LogCapture log;
    a.bannerads();
    frames(2);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(sb::ads::visibleBanners().size(), banners);
    EXPECT_FALSE(sb::ads::fullScreenAdShowing());
    EXPECT_TRUE(ads::instance.empty());
  }
}

}  // namespace
}  // namespace seabed::testing
