// The gearbox's bands, shifts and pitch, and its needles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "game/vehicle/GearBox.h"

namespace seabed::testing {
namespace {

using sb::Object;

// Steps a gearbox by hand, 0.02 s at a time, with the speed written straight into it, so no car or
// physics is involved. SetUp builds a fresh engine, a table of speed bands and two needle objects
// that the box turns. Tests set speed, gear or pitch, step, and then read the gear, the shifting
// flag, the pitch and the needles.
class Gears : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::engine::reset();
    Object o = Object::create("Car");
    box = &o.add<GearBox>();
    box->totalSteps = {0, 30, 60, 100, 1000};
    speedo = Object::create("Speedo", o);
    revs = Object::create("Revs", o);
    box->pointerSpeed = speedo;
    box->pointerRPM = revs;
  }
  void TearDown() override { sb::engine::reset(); }
  void steps(int n, float vertical) {
    for (int k = 0; k < n; ++k) box->step(vertical, 0.02f);
  }
  GearBox* box = nullptr;
  Object speedo, revs;
};

// The expected target is 1 plus 0.014 for each whole percent of the way through the band that
// holds the speed. 45 is 50 % into 30..60, giving 1.7; 59.9 is 99.67 % in, cut to 99, giving
// 2.386. The gear does not matter: 45 gives 1.7 in gear 1 and in gear 2.
TEST_F(Gears, ThePitchFollowsTheBandOfTheSpeed) {
  struct Case {
    float speed;
    int gear;
    float target;  // pitch approached
  };
  const Case cases[] = {
      {45, 1, 1.7f}, {59.9f, 1, 2.386f}, {45, 2, 1.7f}, {10, 1, 1.0f + 0.014f * 33}};
  for (const Case& c : cases) {
    // Starts each case from a new box, since the 10 % check needs a pitch that still stands at 1.
    SetUp();
    box->speed = c.speed;
    box->setGear(c.gear);
    box->step(1, 0.02f);
    EXPECT_NEAR(box->currentPitch, 1 + (c.target - 1) * 0.1f, 1e-4f) << "10 % of the way";
    steps(200, 1);
    EXPECT_NEAR(box->currentPitch, c.target, 1e-3f) << c.speed;
    EXPECT_FALSE(box->shiftinGear) << "no change below the gear's top";
    EXPECT_EQ(box->gear(), c.gear);
  }
}

TEST_F(Gears, PassingTheTopOfTheGearChangesUpAfterHalfASecond) {
  // Exactly the upper bound of gear 1, which already counts as passing it.
  box->speed = 60;
  steps(1, 1);
  EXPECT_TRUE(box->shiftinGear);
  steps(23, 1);  // 0.48 s: not yet over
  EXPECT_EQ(box->gear(), 1);
  EXPECT_TRUE(box->shiftinGear);
  const float sinking = box->currentPitch;
  // Brings the total to 27 steps, 0.54 s, a little past the half second so that float rounding in
  // the timer cannot matter.
  steps(3, 1);
  EXPECT_FALSE(box->shiftinGear);
  EXPECT_EQ(box->gear(), 2);
  EXPECT_LE(box->currentPitch, sinking);
}

TEST_F(Gears, ReleasingTheThrottleTakesTheSpeedsGearAtOnce) {
  box->setGear(3);
  box->speed = 45;
  box->currentPitch = 2;
  box->step(0, 0.02f);
  // 45 lies in 30..60, so the box goes from 3 straight to 1 without passing through 2 or waiting
  // for a shift.
  EXPECT_EQ(box->gear(), 1);
  // The part above 1 shrinks by 5 % a step: 2 becomes 1 + 0.95.
  EXPECT_NEAR(box->currentPitch, 1.95f, 1e-5f);
}

TEST_F(Gears, ThePitchStaysWithinItsBounds) {
  for (float speed : {0.0f, 29.99f, 59.99f, 99.99f, 999.0f, 2000.0f}) {
    SetUp();
    box->speed = speed;
    for (int k = 0; k < 300; ++k) {
      // Forty steps on the throttle, 0.8 s, are long enough for a shift to finish; ten off it then
      // let the pitch fall.
      box->step(k % 50 < 40 ? 1.0f : 0.0f, 0.02f);
      ASSERT_GE(box->currentPitch, 1) << speed;
      ASSERT_LE(box->currentPitch, box->maxPitch) << speed;
      // Gear 3 starts at 100 and ends at 1000, the last entry, so a gear 4 would have no upper
      // bound to read.
      ASSERT_LE(box->gear(), 3) << "the band above the gear is always in the table";
    }
  }
}

TEST_F(Gears, NeedlesTurnWithSpeedAndPitch) {
  struct Case {
    float speed, pitch;
    float speedX, revX;
  };
  for (Case c : {Case{0, 1, 0, 0}, Case{100, 1, -90, 0}, Case{50, 2.4f, -45, -98}}) {
    box->speed = c.speed;
    box->currentPitch = c.pitch;
    box->maxPitch = c.pitch > 1 ? c.pitch : 2.4f;
    box->step(-1, 0.02f);  // no throttle: the pitch sinks by 5 % first
    const float pitch = box->currentPitch;
    // A quaternion and its negative are the same rotation, so the dot's size is compared with 1.
    // The speed needle turns -0.9 degrees per unit: 50 gives -45.
    EXPECT_NEAR(
        std::abs(sb::dot(speedo.transform().localRotation(), sb::Quat::euler(c.speedX, -90, 0))), 1,
        1e-5f)
        << c.speed;
    EXPECT_NEAR(std::abs(sb::dot(revs.transform().localRotation(),
                                 sb::Quat::euler(-70 * (pitch - 1), -90, 0))),
                1, 1e-5f);
    if (c.pitch > 1) {
      EXPECT_NEAR(-70 * (pitch - 1), c.revX * 0.95f, 0.01f);
    }
  }
}

}  // namespace
}  // namespace seabed::testing

// The gearbox of a real car on the ground: it steps only while the car is
// controlled (the start countdown, a cleared level), however the throttle is held.
#include "tests/game/vehicle/CarFixture.h"

namespace seabed::testing {
namespace {

TEST_F(CarTest, TheGearboxStandsStillWhileTheCarIsNotControlled) {
  ground();
  makeCar();
  auto& box = carObject.add<GearBox>();
  box.car1 = sb::Ref<car>(theCar());
  box.totalSteps = {0, 30, 60, 100, 1000};
  frames(25);  // settle on the wheels
  for (bool controlled : {false, true}) {
    theCar().controlled = controlled;
    box.currentPitch = 1;
    box.setGear(1);
    sb::input::feedAxis("Vertical", 1);
    for (int k = 0; k < 10; ++k) {
      body().setVelocity({0, 0, 12.5f});  // 45 km/h, halfway up gear 1
      frames(1);
    }
    sb::input::feedAxis("Vertical", 0);
    if (controlled)
      EXPECT_GT(box.currentPitch, 1.2f) << "a controlled car revs under throttle";
    else
      EXPECT_EQ(box.currentPitch, 1) << "the pitch moved while the car was not controlled";
  }
}

}  // namespace
}  // namespace seabed::testing
