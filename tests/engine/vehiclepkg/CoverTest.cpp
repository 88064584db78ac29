// A full-screen advert lies over every canvas: under it the controls work no pedal,
// the wheel lets go and the mouse does not tilt; closed, the same pointers drive
// again.
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleTestSupport.h"
#include "engine/ads/AdSdk.h"

namespace sb::vehiclepkg::test {
namespace {

class UnderAnAdvert : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    ads::AdSettings s;
    s.latency = 0;
    engine::addSubsystem(ads::makeAdsSubsystem(s));
  }
  void TearDown() override {
    engine::setHeadless(true);
    engine::reset();
    VehicleTest::TearDown();
  }

  // A windowed interstitial: it stays up until the player closes it.
  static void showAdvert() {
    ads::Interstitial ad = ads::Interstitial::create("unit-full");
    ad.load(ads::AdRequest{});
    frames(2);
    ads::waitIdle();
    ASSERT_TRUE(ad.isLoaded());
    engine::setHeadless(false);
    ad.show();
    frames(1);
    ASSERT_TRUE(ads::fullScreenAdShowing());
  }
  static void closeAdvert() {
    input::feedKey("escape", true);
    frames(1);
    input::feedKey("escape", false);
    ASSERT_FALSE(ads::fullScreenAdShowing());
  }
  // The point at 0.8 of the wheel's radius in the direction deg, clockwise from up.
  static Vec2 onWheel(const DrivingControls& dc, float deg) {
    auto placed = ui::placeOf(dc.wheel);
    EXPECT_TRUE(placed);
    if (!placed) return {};
    Vec2 c = ui::center(placed->rect);
    float r = 0.8f * placed->rect.w / 2, a = deg * kDeg2Rad;
    return {c.x + r * std::sin(a), c.y + r * std::cos(a)};
  }
};

TEST_F(UnderAnAdvert, PedalHeldUnderItFeedsNothingUntilClosed) {
  DrivingControls& dc = build();
  ASSERT_NO_FATAL_FAILURE(showAdvert());
  fingerDown(1, centreOf(dc.gas));
  settle();
  EXPECT_FLOAT_EQ(vertical(), 0);
  EXPECT_EQ(readField(dc, "gasHeld"), "false");

  ASSERT_NO_FATAL_FAILURE(closeAdvert());  // the finger on the gas drives again
  settle();
  EXPECT_FLOAT_EQ(vertical(), 1);
}

TEST_F(UnderAnAdvert, WheelLetsGoAndTurningItUnderTheAdvertSteersNothing) {
  setSteerByWheel(true);
  DrivingControls& dc = build();
  fingerDown(1, onWheel(dc, 0));
  frames(1);
  for (float d : {30.0f, 60.0f, 90.0f}) {
    fingerMove(1, onWheel(dc, d));
    frames(1);
  }
  ASSERT_NEAR(dc.wheelAngle(), 90, 1e-3f);

  ASSERT_NO_FATAL_FAILURE(showAdvert());
  EXPECT_EQ(readField(dc, "wheelHeld"), "false");
  for (float d : {120.0f, 150.0f, 180.0f}) {  // the finger goes on round, on the advert
    fingerMove(1, onWheel(dc, d));
    frames(1);
  }
  frames(10);  // let go, the wheel has turned back to the middle
  EXPECT_NEAR(dc.wheelAngle(), 0, 1e-3f);

  // Closed, the finger still on the wheel takes hold where it is, without a jump.
  ASSERT_NO_FATAL_FAILURE(closeAdvert());
  frames(1);
  EXPECT_EQ(readField(dc, "wheelHeld"), "true");
  EXPECT_NEAR(dc.wheelAngle(), 0, 1e-3f);
  fingerMove(1, onWheel(dc, 225));
  frames(1);
  EXPECT_NEAR(dc.wheelAngle(), 45, 1e-3f);
}

// Without a motion sensor the mouse never tilts the car: not on its way to the
// advert's close box, nor once the advert has gone.
TEST_F(UnderAnAdvert, TheMouseNeverTiltsTheCar) {
  setSteerByAccelerometer(true);
  build();
  input::feedMousePosition({1200, 600});  // three quarters across a 1600 px screen
  settle();
  EXPECT_FLOAT_EQ(horizontal(), 0);

  ASSERT_NO_FATAL_FAILURE(showAdvert());
  input::feedMousePosition({0, 600});  // on its way to the close box, say
  settle();
  EXPECT_FLOAT_EQ(horizontal(), 0);

  ASSERT_NO_FATAL_FAILURE(closeAdvert());
  settle();
  EXPECT_FLOAT_EQ(horizontal(), 0);
}

}  // namespace
}  // namespace sb::vehiclepkg::test
