/*
 * Checks how the ad service comes up: the ids and empty slots it is built with, the order of its
 * start-up, and the rule that one live service owns ADS::_instance. makeService only constructs
 * the service; the start-up runs in the frame after it, and load results arrive once kLatency has
 * passed. _instance is shared by all services and decides which one starts: a second removes
 * itself while the first is live, and one made after the first is destroyed takes over. A log
 * capture has to be opened before the start-up it measures.
 */
#include <gtest/gtest.h>

#include "AdsServiceFixture.h"

namespace seabed::testing {
namespace {

using StartupTest = AdsServiceTest;

TEST_F(StartupTest, StartUpRequestsInOrderAndRegistersTheSevenHandlers) {
  sb::LogCapture log;
  ADS& ads = makeService();
  frames(1);

  // Each step after the one before it, in one frame.
  // Appended piece by piece: GCC 12 at -O2 takes std::string(literal) + literal for
  // an overflow (a false -Warray-bounds).
  auto join = [](std::initializer_list<const char*> parts) {
    std::string s;
    for (const char* p : parts) s += p;
    return s;
  };
  // A step matches a line that merely contains it, so the interstitial's handle number can be left
  // open.
  std::vector<std::string> steps = {
      join({"ads: interstitial create id=", adconfig::kInterstitialId}),
      "ads: interstitial load handle=",
      join({"video ads: initialize game=", adconfig::kVideoGameId, " test=off"}),
      join({"ads: rewarded load id=", adconfig::kRewardedId}),
      "ads: rewarded add loaded handler",
      "ads: rewarded add failed-to-load handler",
      "ads: rewarded add opened handler",
      "ads: rewarded add started handler",
      "ads: rewarded add rewarded handler",
      "ads: rewarded add closed handler",
      "ads: rewarded add left-application handler",
  };
  long at = 0;
  for (const auto& step : steps) {
    // Moving the start past each hit makes a step that came too early count as missing.
    long next = lineWith(log, step, at);
    ASSERT_GE(next, at) << "missing or out of order: " << step;
    at = next + 1;
  }
  // The loop above would accept a handler added twice; the exact total does not.
  EXPECT_EQ(log.count("add "), 7u);
  EXPECT_EQ(log.count("interstitial create"), 1u);
  EXPECT_FALSE(log.contains(adconfig::kAppId));  // held only, passed nowhere

  EXPECT_TRUE(ads.rewardBasedVideo.valid());
  EXPECT_EQ(fieldText(ads, "rewardBasedVideo"), "rewarded video");
  // One frame is enough to create the interstitial but not to load it, hence valid yet not loaded
  // until the wait below.
  EXPECT_TRUE(ads.fullScreenAd.valid());
  EXPECT_FALSE(ads.fullScreenAd.isLoaded());

  wait(kLatency);
  EXPECT_TRUE(ads.fullScreenAd.isLoaded());
  EXPECT_TRUE(sb::ads::video::isReady());
  EXPECT_TRUE(ads.rewardBasedVideo.isLoaded());
  // The first load was issued before the handlers, but its result comes later.
  EXPECT_EQ(log.count("HandleRewardBasedVideoLoaded event received"), 1u);
}

TEST_F(StartupTest, ConstructionTakesTheConfiguredIdsAndEmptySlots) {
  // No frame runs in this test, so fullScreenAd is still null; the start-up creates it.
  ADS& ads = makeService();
  EXPECT_EQ(ads.appid, adconfig::kAppId);
  EXPECT_EQ(ads.bannerID, adconfig::kBannerId);
  EXPECT_EQ(ads.FullScreenAdId, adconfig::kInterstitialId);
  for (const char* slot :
       {"bannerview", "bannerview1", "bannerview2", "bannerview3", "bannerview4", "bannerview5",
        "bannerview10", "bannerview6", "bannerview7", "bannerview8", "bannerview9", "fullScreenAd"})
    EXPECT_EQ(fieldText(ads, slot), "null") << slot;
}

TEST_F(StartupTest, ASecondServiceWhileOneIsLiveRemovesItselfAndKeepsItsObject) {
  ADS& first = makeService("First");
  frames(2);
  ASSERT_EQ(&ADS::_instance.get(), &first);

  sb::LogCapture log;
  sb::Object second = sb::Object::create("Second");
  second.add<ADS>();
  frames(2);
  // Only the second component is removed. The object it was added to stays alive, and _instance
  // still names the first service.
  EXPECT_TRUE(second.alive());
  EXPECT_FALSE(second.get<ADS>());
  EXPECT_EQ(&ADS::_instance.get(), &first);
  EXPECT_TRUE(first.isActiveAndEnabled());
  // It took no part: no start-up of its own.
  EXPECT_EQ(log.count("interstitial create"), 0u);
  EXPECT_EQ(log.count("add "), 0u);
  EXPECT_EQ(fieldText(first, "_instance"), "First");
}

TEST_F(StartupTest, TwoServicesMadeInOneFrameLeaveOneThatStarts) {
  sb::LogCapture log;
  ADS& first = makeService("First");
  sb::Object second = sb::Object::create("Second");
  // No frame has run since the first service was made, so it has not started yet either. The
  // second must still give way before any start-up of its own, or there would be two interstitial
  // create lines.
  second.add<ADS>();
  frames(2);
  EXPECT_EQ(&ADS::_instance.get(), &first);
  EXPECT_TRUE(second.alive());
  EXPECT_FALSE(second.get<ADS>());
  EXPECT_EQ(log.count("interstitial create"), 1u);
  EXPECT_EQ(log.count("ads: rewarded add loaded handler"), 1u);
}

TEST_F(StartupTest, AfterTheLiveServiceIsGoneTheNextOneTakesOver) {
  ADS& first = makeService("First");
  frames(1);
  sb::Object::destroy(first.object());
  frames(1);
  // The reference still names the destroyed service until another one is made.
  EXPECT_FALSE(ADS::_instance.empty());
  // The reference is not empty, yet what it names is not alive. A takeover check that asked only
  // whether it is empty would take the destroyed service for a live one, and Next would remove
  // itself.
  EXPECT_FALSE(ADS::_instance.alive());
  EXPECT_EQ(&ADS::_instance.get(), &first);

  // A fresh capture keeps the start-up of First out of the counts below.
  sb::LogCapture log;
  ADS& next = makeService("Next");
  frames(1);
  EXPECT_EQ(&ADS::_instance.get(), &next);
  EXPECT_TRUE(ADS::_instance.alive());
  EXPECT_EQ(log.count("interstitial create"), 1u);  // the whole start-up again
  EXPECT_EQ(log.count("ads: rewarded add "), 7u);
}

TEST_F(StartupTest, FieldsAndOperationsAreRegisteredByTheirNames) {
  const sb::ClassInfo& info = ADS::staticClassInfo();
  std::vector<std::string> fields;
  for (const auto& f : info.fields) fields.push_back(f.name);
  // Comparing whole lists pins the order as well as the names, with bannerview10 before
  // bannerview6, so a field registered on ADS has to be listed here too.
  EXPECT_EQ(fields, (std::vector<std::string>{
                        "_instance", "appid", "bannerview", "bannerview1", "bannerview2",
                        "bannerview3", "bannerview4", "bannerview5", "bannerview10", "bannerview6",
                        "bannerview7", "bannerview8", "bannerview9", "bannerID", "fullScreenAd",
                        "FullScreenAdId", "rewardBasedVideo"}));
  for (const char* op : {"RequestBanner",
                         "RequestBannerTop",
                         "RequestBannerTopLeft",
                         "RequestBannerTopRight",
                         "Request_Bottom_Banner_Right",
                         "Request_Bottom_Banner_Left",
                         "RequestBannerBARA",
                         "RequestBannerBARABottomLeft",
                         "RequestBannerchotaySEbara",
                         "RequestBannerchotaySEbaraTop",
                         "RequestBannerchotaySEbaraBottom",
                         "HideBanner",
                         "HideBanner10",
                         "HideBannerTopLeft",
                         "HideBannerTopRight",
                         "HideBannerBottomRight",
                         "HideBannerBottomLeft",
                         "HideBannerBARA",
                         "HideBannerbaraleft",
                         "HidechotayseBADAleft",
                         "HidechotayseBADAleftbottom",
                         "HidechotayseBADAleftbottomTop",
                         "RequestFullScreenAd",
                         "ShowFullScreenAd",
                         "zeltoinit",
                         "quilm_ads",
                         "show_quilm_ads",
                         "LoadRewardBasedAd",
                         "Show_RewardBasedAd"}) {
    // Operations are looked up one by one, so an extra one would go unnoticed; those listed must
    // exist and take no integer.
    const sb::OpInfo* o = info.op(op);
    ASSERT_NE(o, nullptr) << op;
    EXPECT_FALSE(o->takesInt) << op;
  }
}

}  // namespace
}  // namespace seabed::testing
