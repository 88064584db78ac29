/*
 * Checks the ad service's banner slots by comparing the banners the SDK reports on screen with the
 * handles held in the service's fields. A table ties each request to its hide, field, size and
 * position, so some tests walk all the slots by name while others follow one slot through repeated
 * requests and hides. Loads take simulated time, so a test waits kLatency after a request before
 * it expects a banner on screen.
 */
#include <gtest/gtest.h>

#include "AdsServiceFixture.h"

namespace seabed::testing {
namespace {

using sb::ads::AdPosition;
using sb::ads::AdSize;
using sb::ads::Banner;
using sb::ads::visibleBanners;

using BannerSlotsTest = AdsServiceTest;

// The first three members are names looked up at run time, two through call() and one through
// reflection, so a stale name here fails a test and not the build.
struct Slot {
  const char* request;
  const char* hide;
  const char* field;
  AdSize size;
  AdPosition position;
};

const std::vector<Slot>& slots() {
  // Static, so every call hands out the same rows with the same pointers, which the pairwise check
  // below relies on. No size and position pair occurs twice, so a request that shows another
  // slot's banner is caught.
  static const std::vector<Slot> table = {
      {"RequestBanner", "HideBanner", "bannerview", {320, 50}, AdPosition::Bottom},
      {"RequestBannerTop", "HideBanner10", "bannerview10", {320, 50}, AdPosition::Top},
      {"RequestBannerTopLeft", "HideBannerTopLeft", "bannerview1", {320, 50}, AdPosition::TopLeft},
      {"RequestBannerTopRight",
       "HideBannerTopRight",
       "bannerview2",
       {320, 50},
       AdPosition::TopRight},
      {"Request_Bottom_Banner_Right",
       "HideBannerBottomRight",
       "bannerview4",
       {320, 50},
       AdPosition::BottomRight},
      {"Request_Bottom_Banner_Left",
       "HideBannerBottomLeft",
       "bannerview5",
       {320, 50},
       AdPosition::BottomLeft},
      {"RequestBannerBARA", "HideBannerBARA", "bannerview3", {300, 250}, AdPosition::TopRight},
      {"RequestBannerBARABottomLeft",
       "HideBannerbaraleft",
       "bannerview6",
       {300, 250},
       AdPosition::BottomLeft},
      {"RequestBannerchotaySEbara",
       "HidechotayseBADAleft",
       "bannerview7",
       {320, 100},
       AdPosition::TopLeft},
      {"RequestBannerchotaySEbaraTop",
       "HidechotayseBADAleftbottomTop",
       "bannerview9",
       {320, 100},
       AdPosition::Top},
      {"RequestBannerchotaySEbaraBottom",
       "HidechotayseBADAleftbottom",
       "bannerview8",
       {320, 100},
       AdPosition::Bottom},
  };
  return table;
}

TEST_F(BannerSlotsTest, EachRequestShowsItsSlotsBannerAndEachHideTakesItDown) {
  ADS& ads = settledService();
  for (const Slot& s : slots()) {
    SCOPED_TRACE(s.request);
    ASSERT_TRUE(ads.call(s.request));
    EXPECT_TRUE(visibleBanners().empty());  // shown, but drawn only once loaded
    wait(kLatency);
    auto shown = visibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].size, s.size);
    EXPECT_EQ(shown[0].position, s.position);
    EXPECT_EQ(shown[0].adUnitId, adconfig::kBannerId);
    // For id 7 the field must read "banner 7", which proves that the banner on screen is the one
    // held in this slot.
    std::string held = "banner " + std::to_string(shown[0].banner.id());
    EXPECT_EQ(fieldText(ads, s.field), held);

    ASSERT_TRUE(ads.call(s.hide));
    EXPECT_TRUE(visibleBanners().empty());
    EXPECT_EQ(fieldText(ads, s.field), held);  // hidden, still in its slot
  }
  // One slot per request: every slot now holds its own banner.
  for (const Slot& s : slots()) {
    for (const Slot& t : slots()) {
      // Compares pointers, not text: a row paired with itself is skipped, which leaves 110 ordered
      // pairs from 11 rows. Hidden banners keep their handles, so two slots sharing one banner
      // would show equal texts.
      if (s.field != t.field) {
        EXPECT_NE(fieldText(ads, s.field), fieldText(ads, t.field));
      }
    }
  }
}

TEST_F(BannerSlotsTest, ASecondRequestTakesTheSlotsOldBannerOffTheScreen) {
  ADS& ads = settledService();
  ads.RequestBannerBARABottomLeft();
  wait(kLatency);
  // Copied before the second request overwrites the field, so the old banner can still be asked
  // whether it exists.
  Banner first = ads.bannerview6;
  ASSERT_EQ(visibleBanners().size(), 1u);

  ads.RequestBannerBARABottomLeft();
  Banner second = ads.bannerview6;
  EXPECT_NE(second, first);
  EXPECT_FALSE(first.valid());  // gone from the SDK, not merely out of the slot
  wait(kLatency);
  auto shown = visibleBanners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].banner, second);

  ads.HideBannerbaraleft();
  EXPECT_TRUE(visibleBanners().empty());  // nothing left behind on screen
}

TEST_F(BannerSlotsTest, RequestsInOneFrameStillLeaveOneBanner) {
  ADS& ads = settledService();
  // No frame runs between these requests. A replaced banner that was not destroyed would load
  // during the wait and be counted as a second one.
  ads.RequestBannerchotaySEbara();
  ads.RequestBannerchotaySEbara();
  ads.RequestBannerchotaySEbara();
  wait(kLatency);
  auto shown = visibleBanners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].banner, ads.bannerview7);
  ads.HidechotayseBADAleft();
  EXPECT_TRUE(visibleBanners().empty());
}

TEST_F(BannerSlotsTest, AHiddenBannerComesBackOnlyWithANewRequest) {
  ADS& ads = settledService();
  ads.RequestBannerTopRight();
  wait(kLatency);
  ads.HideBannerTopRight();
  // One second is 62 frames, while waiting for a load takes 17, so a banner that came back by
  // itself would be seen.
  wait(1);
  EXPECT_TRUE(visibleBanners().empty());
  ads.RequestBannerTopRight();
  wait(kLatency);
  ASSERT_EQ(visibleBanners().size(), 1u);
  EXPECT_EQ(visibleBanners()[0].banner, ads.bannerview2);
}

TEST_F(BannerSlotsTest, HidingEmptySlotsDoesNothing) {
  ADS& ads = settledService();
  sb::LogCapture log;
  // A hide on an empty slot must neither log a line nor create a banner, hence the empty log and
  // the null fields.
  for (const Slot& s : slots()) EXPECT_TRUE(ads.call(s.hide)) << s.hide;
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  for (const Slot& s : slots()) EXPECT_EQ(fieldText(ads, s.field), "null") << s.field;
}

// A screen that takes a banner down at start-up and then carries on.
class LeavingScreen : public sb::Component {
  SB_COMPONENT(LeavingScreen)
 public:
  bool carriedOn = false;
  void onStart() override {
    // An exception leaving this call would skip the next line, so carriedOn turns true only if the
    // hide returns normally.
    ADS::_instance->HidechotayseBADAleftbottom();
    carriedOn = true;
  }
};
SB_REFLECT(LeavingScreen) {}

TEST_F(BannerSlotsTest, HidingAnEmptySlotLetsTheCallerGoOn) {
  makeService();
  sb::LogCapture log;
  LeavingScreen& screen = sb::Object::create("Screen").add<LeavingScreen>();
  frames(2);
  EXPECT_TRUE(screen.carriedOn);
  EXPECT_FALSE(log.contains("banner hide"));
  EXPECT_FALSE(log.contains("LeavingScreen.onStart"));  // no error ended the hook
}

// The banners and the advert are the service's: when it goes (its scene is
// unloaded, or its object destroyed) they are destroyed in the SDK, none left drawn
// over the next screen and none left to pile up over a long session.
TEST_F(BannerSlotsTest, TheServiceTakesItsBannersAndAdvertWithItWhenItGoes) {
  ADS& ads = settledService();
  for (const Slot& s : slots()) ASSERT_TRUE(ads.call(s.request));
  wait(kLatency);
  ASSERT_EQ(visibleBanners().size(), slots().size());
  std::vector<Banner> made;
  // The handles are copied out first because the service's fields must not be read once it is
  // destroyed.
  for (const auto& v : visibleBanners()) made.push_back(v.banner);
  sb::ads::Interstitial advert = ads.fullScreenAd;
  ASSERT_TRUE(advert.valid());

  sb::Object::destroy(ads.object());
  frames(1);
  EXPECT_TRUE(visibleBanners().empty());
  for (const Banner& b : made) EXPECT_FALSE(b.valid()) << b.id();
  EXPECT_FALSE(advert.valid());
}

}  // namespace
}  // namespace seabed::testing
