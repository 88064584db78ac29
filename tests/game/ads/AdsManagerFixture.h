// The ad service's fixture (fresh engine, store and SDK; headless 1/60 s frames)
// with the kept ad manager: its class-wide state back to a fresh run, and helpers
// that make a manager, load its interstitial and rewarded video, and read what the
// SDK has on screen.
#pragma once

#include <string>

#include "AdsServiceFixture.h"
#include "game/ads/AdsManager.h"
#include "game/ads/adInitialize.h"

namespace seabed::testing {

inline constexpr const char* kRunFull = "unit-run-full";
inline constexpr const char* kRunRewarded = "unit-run-rewarded";
inline constexpr const char* kGame = "game-run";

class AdsManagerTest : public AdsServiceTest {
 protected:
  void SetUp() override {
    AdsServiceTest::SetUp();
    adInitialize::initializeOnce = true;
    AdsManager::BannerAtLeft = false;
  }

  // A manager on its own object, created (one frame run).
  static AdsManager& makeManager(const std::string& name = "Manager") {
    AdsManager& m = sb::Object::create(name).add<AdsManager>();
    frames(1);
    return m;
  }
  // A manager whose interstitial has been made and has finished its first load
  // (filled or not, by the settings).
  static AdsManager& managerWithInterstitial() {
    AdsManager& m = makeManager();
    m.initZeltoInterstitial(kRunFull);
    wait(kLatency);
    return m;
  }
  // A manager whose rewarded video has been requested and has loaded.
  static AdsManager& managerWithRewarded() {
    AdsManager& m = makeManager();
    m.RequestRewardBasedVideo(kRunRewarded);
    wait(kLatency);
    return m;
  }

  static std::string fieldTextOf(const sb::Component& c, const std::string& field) {
    const sb::FieldInfo* f = c.classInfo().field(field);
    return f ? f->text(c) : "<no field " + field + ">";
  }

  static bool showing(sb::ads::FullScreenKind kind) {
    auto v = sb::ads::fullScreenAd();
    return v && v->kind == kind;
  }
  static bool interstitialShowing() { return showing(sb::ads::FullScreenKind::Interstitial); }
  // Frames until the full-screen advert in front has closed by itself (headless).
  static void untilClosed() {
    for (int i = 0; i < 600 && sb::ads::fullScreenAdShowing(); ++i) frames(1);
    ASSERT_FALSE(sb::ads::fullScreenAdShowing());
  }
};

}  // namespace seabed::testing
