// The one manager of a run: found among the loaded objects and kept across scene
// loads; a later scene's own manager destroys its whole object and the kept one
// keeps its banner, interstitial and flags.
#include <gtest/gtest.h>

#include "AdsManagerFixture.h"

namespace seabed::testing {
namespace {

class ManagerInstanceTest : public AdsManagerTest {
 protected:
  void SetUp() override {
    AdsManagerTest::SetUp();
    // Each scene holds a manager on an object with a child and another component.
    for (const char* name : {"first", "second"})
      sb::scenes::registerScene(name, [name] {
        sb::Object o = sb::Object::create(std::string("Ads-") + name);
        o.add<AdsManager>();
        o.add<ADS>();
        sb::Object::create("Child", o);
      });
    sb::scenes::registerScene("empty", [] {});
  }
  static void load(const std::string& name) {
    ASSERT_TRUE(sb::scenes::load(name));
    frames(2);
    ASSERT_EQ(sb::scenes::activeName(), name);
  }
};

TEST_F(ManagerInstanceTest, ALaterScenesManagerGoesWithItsObjectAndTheFirstStaysWhole) {
  ASSERT_TRUE(sb::scenes::loadNow("first"));
  frames(1);
  AdsManager& kept = AdsManager::Instance();
  EXPECT_EQ(kept.object().name(), "Ads-first");
  kept.initZeltoBanner("unit-run-banner");
  kept.initZeltoInterstitial(kRunFull);
  kept.showBanner();
  kept.showZeltoInsterstitial = true;
  sb::ads::Banner banner = kept.bannerView;
  sb::ads::Interstitial ad = kept.interstitial;

  sb::LogCapture log;
  load("second");
  EXPECT_EQ(log.count("AdsManager: one is kept already; the object \"Ads-second\" is destroyed"),
            1u);
  EXPECT_FALSE(sb::Object::findIncludingInactive("Ads-second").alive());
  EXPECT_FALSE(sb::Object::findIncludingInactive("Ads-second/Child").alive());
  EXPECT_EQ(&AdsManager::Instance(), &kept);
  EXPECT_TRUE(kept.object().alive());
  EXPECT_TRUE(kept.object().keptAcrossLoads());
  EXPECT_EQ(kept.bannerView, banner);
  EXPECT_EQ(kept.interstitial, ad);
  EXPECT_TRUE(banner.valid());
  EXPECT_TRUE(ad.valid());
  EXPECT_TRUE(kept.showZeltoInsterstitial);
  wait(kLatency);
  EXPECT_EQ(AdsManager::staticClassInfo().field("bannerOnScreen")->text(kept), "true");

  load("empty");  // and on, scene after scene
  EXPECT_EQ(&AdsManager::Instance(), &kept);
  EXPECT_EQ(sb::findAll<AdsManager>().size(), 1u);
}

TEST_F(ManagerInstanceTest, InstanceFoundBeforeTheManagersCreationKeepsThatManager) {
  // The bootstrap's creation can run before the manager's own: Instance() finds it
  // first, and the manager's creation then knows it is the kept one.
  sb::Object o = sb::Object::create("Early");
  AdsManager& m = o.add<AdsManager>();
  EXPECT_EQ(&AdsManager::Instance(), &m);
  frames(1);
  EXPECT_TRUE(o.alive());
  EXPECT_TRUE(o.keptAcrossLoads());
  EXPECT_EQ(AdsManager::staticClassInfo().field("_instance")->text(m), "Early");
}

TEST_F(ManagerInstanceTest, WithNoManagerLoadedInstanceMakesOneAndKeepsIt) {
  ASSERT_TRUE(sb::scenes::loadNow("empty"));
  sb::LogCapture log;
  AdsManager& m = AdsManager::Instance();
  EXPECT_EQ(log.count("AdsManager: none in the loaded scenes"), 1u);
  EXPECT_EQ(m.object().name(), "AdsManager");
  frames(1);
  load("first");  // that scene's manager is the newcomer now
  EXPECT_EQ(&AdsManager::Instance(), &m);
  EXPECT_FALSE(sb::Object::findIncludingInactive("Ads-first").alive());
}

TEST_F(ManagerInstanceTest, FieldsAreRegisteredInDeclarationOrderWithTheirDefaults) {
  AdsManager& m = makeManager();
  std::vector<std::string> names;
  for (const auto& f : AdsManager::staticClassInfo().fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "rewardBasedVideo",   "_instance",         "interstitial",
                       "bannerView",         "BannerAtLeft",      "showZeltoInsterstitial",
                       "rewardedVideoID",    "nativeAdID",        "MediumNativeAdID",
                       "largeNativeAdID",    "Nativeheight",      "Nativewidth",
                       "mediumNativeheight", "mediumNativewidth", "largeNativeheight",
                       "largeNativewidth",   "smallADPos",        "mediumAdPos",
                       "largeAdPos",         "smallAdOnce",       "mediumAdOnce",
                       "largeAdOnce",        "bannerOnScreen"}));
  for (const char* empty : {"rewardBasedVideo", "interstitial", "bannerView"})
    EXPECT_EQ(fieldTextOf(m, empty), "null") << empty;
  EXPECT_EQ(fieldTextOf(m, "showZeltoInsterstitial"), "false");
  EXPECT_EQ(fieldTextOf(m, "BannerAtLeft"), "false");
  for (const char* once : {"smallAdOnce", "mediumAdOnce", "largeAdOnce"})
    EXPECT_EQ(fieldTextOf(m, once), "true") << once;
}

}  // namespace
}  // namespace seabed::testing
