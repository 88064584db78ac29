// A fresh engine and SDK per test: input and ads subsystems, an 800x600 screen,
// headless frames of 0.25 s, and a recorder for events that arrive on any thread.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/ads/VideoAds.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"

namespace sb::ads::testing {

constexpr float kDt = 0.25f;

// What happened and on which thread, in the order it happened.
class Recorder {
 public:
  void note(const std::string& what) {
    std::lock_guard lock(mutex_);
    events_.push_back(what);
    threads_.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  size_t count(const std::string& what) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(events_.begin(), events_.end(), what));
  }
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    threads_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::thread::id> threads_;
};

// Draws one line every frame after the placeholders, so each frame's overlay list
// starts afresh even without the renderer (which is what clears it in the game).
class FrameMarker : public Subsystem {
 public:
  const char* name() const override { return "frame marker"; }
  int order() const override { return 950; }
  void gui() override { render::drawText({0, 0, 10, 10}, "frame marker", 10, Color::white()); }
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogToStderr(false);
    AdSettings s;
    s.fill = 1;
    s.latency = 1.0;
    s.duration = 2.0;
    restart(s);
  }
  // A fresh engine (time and frame count from zero) and SDK with these settings.
  static void restart(const AdSettings& s) {
    engine::reset();
    resetSdk();
    input::resetAll();
    engine::setHeadless(true);
    engine::addSubsystem(input::makeInputSubsystem());
    engine::addSubsystem(makeAdsSubsystem(s));
    engine::addSubsystem(std::make_shared<FrameMarker>());
    input::setScreenSize({800, 600});
  }
  void TearDown() override {
    engine::reset();
    engine::setHeadless(true);
    setLogToStderr(true);
  }

  // Frames of kDt. Windowed runs do not wait for the worker, so the test does.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::frame(kDt);
      waitIdle();
    }
  }
  // A press in one frame and the release in the next: two frames.
  static void pressEscape() {
    input::feedKey("escape", true);
    frames(1);
    input::feedKey("escape", false);
    frames(1);
  }
  static void click(Vec2 at) {
    input::feedMousePosition(at);
    input::feedMouseButton(0, true);
    frames(1);
    input::feedMouseButton(0, false);
    frames(1);
  }
  static Vec2 centre(render::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

  // Handlers for every event of an interstitial / the rewarded video.
  static void recordAll(const Interstitial& ad, Recorder& rec) {
    ad.onLoaded([&rec] { rec.note("loaded"); });
    ad.onFailedToLoad([&rec](const std::string& m) { rec.note("failed: " + m); });
    ad.onOpened([&rec] { rec.note("opened"); });
    ad.onClosed([&rec] { rec.note("closed"); });
    ad.onLeftApplication([&rec] { rec.note("left"); });
  }
  static void recordAll(const RewardedVideo& rv, Recorder& rec) {
    rv.onLoaded([&rec] { rec.note("loaded"); });
    rv.onFailedToLoad([&rec](const std::string& m) { rec.note("failed: " + m); });
    rv.onOpened([&rec] { rec.note("opened"); });
    rv.onStarted([&rec] { rec.note("started"); });
    rv.onRewarded(
        [&rec](const Reward& r) { rec.note("rewarded " + r.type + " " + formatFloat(r.amount)); });
    rv.onClosed([&rec] { rec.note("closed"); });
    rv.onLeftApplication([&rec] { rec.note("left"); });
  }
};

}  // namespace sb::ads::testing
