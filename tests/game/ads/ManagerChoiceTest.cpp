// Which advert the manager's show operations put up, by what is loaded and ready:
// the two orders of fallback between the interstitial and the video network, and
// the plain and reporting video shows.
#include <gtest/gtest.h>

#include "AdsManagerFixture.h"

namespace seabed::testing {
namespace {

enum class Shown { Nothing, Interstitial, Video };

struct ChoiceCase {
  const char* op;
  bool loaded;  // the interstitial has an advert
  bool ready;   // the video network has an advert
  Shown shown;
  bool pending;   // the pending-show flag afterwards
  int loads;      // interstitial loads the call starts
  bool reported;  // the video's result is logged when it ends
};

std::string caseName(const ChoiceCase& c) {
  return std::string(c.op) + (c.loaded ? "_loaded" : "_empty") + (c.ready ? "_ready" : "_notready");
}

class ManagerChoice : public AdsManagerTest, public ::testing::WithParamInterface<ChoiceCase> {
 protected:
  // Loads decide their fill when they start: the interstitial's first load and the
  // network's first fetch each fill as the case asks; everything later fills.
  static AdsManager& prepare(bool loaded, bool ready) {
    restart(settingsWithFill(loaded ? 1 : 0));
    AdsManager& m = makeManager();
    m.initZeltoInterstitial(kRunFull);
    sb::ads::configure(settingsWithFill(ready ? 1 : 0));
    m.InitQuilmadd(kGame);
    wait(kLatency);
    sb::ads::configure(settingsWithFill(1));
    EXPECT_EQ(m.interstitial.isLoaded(), loaded);
    EXPECT_EQ(sb::ads::video::isReady(), ready);
    return m;
  }
};

TEST_P(ManagerChoice, ShowsWhatItsOrderFindsFirst) {
  const ChoiceCase& c = GetParam();
  AdsManager& m = prepare(c.loaded, c.ready);
  sb::LogCapture log;
  ASSERT_TRUE(m.call(c.op));
  auto v = sb::ads::fullScreenAd();
  Shown shown = !v                                                 ? Shown::Nothing
                : v->kind == sb::ads::FullScreenKind::Interstitial ? Shown::Interstitial
                : v->kind == sb::ads::FullScreenKind::Video        ? Shown::Video
                                                                   : Shown::Nothing;
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(m.showZeltoInsterstitial, c.pending);
  EXPECT_EQ(log.count("ads: interstitial load handle="), static_cast<size_t>(c.loads));
  EXPECT_EQ(log.count("QuilmAD Failed to Fetch"), 0u);  // only the direct call says so
  untilClosed();
  frames(1);
  EXPECT_EQ(log.count("Result was :: "), c.reported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Fallbacks, ManagerChoice,
    ::testing::Values(
        // Video network first, then the interstitial with the pending show.
        ChoiceCase{"showQuilmZelto", true, true, Shown::Video, false, 0, false},
        ChoiceCase{"showQuilmZelto", true, false, Shown::Interstitial, false, 0, false},
        ChoiceCase{"showQuilmZelto", false, true, Shown::Video, false, 0, false},
        ChoiceCase{"showQuilmZelto", false, false, Shown::Nothing, true, 1, false},
        // A loaded interstitial first, then the reporting video show and a new load.
        ChoiceCase{"ShowZeltoQuilm", true, true, Shown::Interstitial, false, 0, false},
        ChoiceCase{"ShowZeltoQuilm", true, false, Shown::Interstitial, false, 0, false},
        ChoiceCase{"ShowZeltoQuilm", false, true, Shown::Video, false, 1, true},
        ChoiceCase{"ShowZeltoQuilm", false, false, Shown::Nothing, false, 0, false},
        // The video network alone.
        ChoiceCase{"ShowQuilmADS", true, true, Shown::Video, false, 0, false},
        ChoiceCase{"ShowQuilmADS", true, false, Shown::Nothing, false, 0, false},
        ChoiceCase{"showQuilm", false, true, Shown::Video, false, 0, false},
        ChoiceCase{"showQuilm", false, false, Shown::Nothing, false, 0, false},
        ChoiceCase{"showRewardedQuilm", true, true, Shown::Video, false, 0, true},
        ChoiceCase{"showRewardedQuilm", true, false, Shown::Nothing, false, 0, false}),
    [](const auto& info) { return caseName(info.param); });

// The pending show of showQuilmZelto's fallback is the interstitial's own: it
// shows once the load it started completes.
TEST_F(AdsManagerTest, TheVideoFirstFallbackShowsTheInterstitialOnceItLoads) {
  restart(settingsWithFill(0));
  AdsManager& m = managerWithInterstitial();  // nothing loaded, the network not set up
  sb::ads::configure(settingsWithFill(1));
  m.showQuilmZelto();
  EXPECT_FALSE(sb::ads::fullScreenAdShowing());
  wait(kLatency);
  EXPECT_TRUE(interstitialShowing());
}

}  // namespace
}  // namespace seabed::testing
