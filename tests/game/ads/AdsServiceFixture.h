// A fresh engine, preference store and ad SDK per test, with the ad service's
// scene object made on demand. Headless frames of 1/60 s: the ads subsystem waits
// for the SDK's worker every frame, so results land on fixed frames while the
// events still arrive on the worker thread.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/ads/VideoAds.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/ADS.h"
#include "game/ads/AdConfig.h"
#include "game/ads/RewardPayments.h"
#include "tests/support/EngineFixture.h"

namespace seabed::testing {

constexpr float kDt = 1 / 60.f;
constexpr double kLatency = 0.25;  // every load and fetch
constexpr double kDuration = 0.5;  // full-screen placeholders

class AdsServiceTest : public ::testing::Test {
 protected:
  static sb::ads::AdSettings settingsWithFill(double fill) {
    sb::ads::AdSettings s;
    s.fill = fill;
    s.latency = kLatency;
    s.duration = kDuration;
    return s;
  }

  void SetUp() override { restart(settingsWithFill(1)); }

  void TearDown() override { sb::testing::endEngine(); }

  static void restart(const sb::ads::AdSettings& s) {
    sb::ads::resetSdk();  // the worker stops: nothing is paid after this
    sb::testing::freshEngine();
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::ads::makeAdsSubsystem(s));
    sb::input::setScreenSize({800, 600});
  }

  static ADS& makeService(const std::string& name = "Ads") {
    return sb::Object::create(name).add<ADS>();
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) sb::engine::frame(kDt);
  }
  // Enough frames for everything due within s seconds to have happened.
  static void wait(double s) { frames(static_cast<int>(std::ceil(s / kDt)) + 2); }
  // A service that has started and whose first loads have all finished.
  static ADS& settledService() {
    ADS& ads = makeService();
    frames(1);
    wait(kLatency);
    return ads;
  }

  // Index of the first line at or after `from` that contains fragment; -1 if none.
  static long lineWith(const sb::LogCapture& log, const std::string& fragment, long from = 0) {
    auto lines = log.lines();
    for (long i = from < 0 ? 0 : from; i < static_cast<long>(lines.size()); ++i)
      if (lines[static_cast<size_t>(i)].find(fragment) != std::string::npos) return i;
    return -1;
  }

  static std::string fieldText(const ADS& ads, const std::string& field) {
    const sb::FieldInfo* f = ads.classInfo().field(field);
    return f ? f->text(ads) : "<no field " + field + ">";
  }
};

}  // namespace seabed::testing
