// The modular car controller's torque split, steering lock, gearbox, engine,
// turbine, engine sound, exhaust, rear lights and driver input.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "ModularFixture.h"
#include "engine/audio/AudioSource.h"

namespace seabed::testing {
namespace {

// Checks the modular car's rules and modules by calling them directly, without physics steps. The
// static rules take plain numbers; the modules are run through their Main methods, which read and
// write the shared controller. Torque passes from the engine to the transmission's
// fromEngineTorque and on to toWheelTorque, while toEngineRpm carries speed back. The fixture has
// already run one frame, so a call to Main sees a 0.02 s step.
struct SplitCase {
  std::vector<bool> enabled;
  std::vector<float> rpms;
  std::vector<float> shares;
};
class TorqueSplitTest : public ::testing::TestWithParam<SplitCase> {};

// Between driven axles that turn, each share is one minus the axle's part of the summed rpm,
// divided by the axle count less one. For 100, 100 and 200 the parts are 0.25, 0.25 and 0.5,
// giving 750, 750 and 500, then 375, 375 and 250. An axle almost at rest switches this to an even
// split, as the rule would otherwise hand it nearly everything.
TEST_P(TorqueSplitTest, SharesTheTorque) {
  const auto& c = GetParam();
  const auto got = CarController::TorqueSplit(c.enabled, c.rpms, 1000);
  // Has to stop the test on a mismatch, because the loop indexes both lists by the same counter.
  ASSERT_EQ(got.size(), c.shares.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.shares[i], 1e-3) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TorqueSplitTest,
    ::testing::Values(SplitCase{{true, true}, {300, 100}, {250, 750}},   // slower gets more
                      SplitCase{{true, true}, {-300, 100}, {250, 750}},  // speeds by size
                      SplitCase{{true, true}, {0.5f, 400}, {500, 500}},  // one nearly still
                      SplitCase{{false, true}, {300, 5}, {0, 1000}},     // one driven axle
                      SplitCase{{false, false}, {300, 100}, {0, 0}},     // none driven
                      SplitCase{{true, true, true}, {100, 100, 200}, {375, 375, 250}}));

TEST(WheelRulesTest, ASpinningWheelSlips) {
  // 600 rpm on 0.35 m is about 22 m/s at the tyre: past 10 x 1.5 + 3 = 18.
  EXPECT_TRUE(CarController::slips(0.35f, 600, 10));
  // The tyre speed is compared by size, so a wheel spinning backwards slips as well.
  EXPECT_TRUE(CarController::slips(0.35f, -600, 10));
  EXPECT_FALSE(CarController::slips(0.35f, 480, 10));  // 17.6 m/s
  EXPECT_FALSE(CarController::slips(0.35f, 60, 0));    // 2.2 m/s, under 3
}

// The brake is kept while the wheel's rpm, by size, is above the factor times the car's speed. At
// 10 m/s a factor of 2 puts the limit at 20 and a factor of 5 at 50, so -30 rpm keeps the brake
// under the first and loses it under the second.
TEST(WheelRulesTest, AntiLockLetsGoAtTwoAndFiveRpmPerMetrePerSecond) {
  struct Case {
    float rpm, factor, brake;
  };
  for (Case c : {Case{19, 2, 0}, Case{21, 2, 7500}, Case{49, 5, 0}, Case{51, 5, 7500},
                 Case{-30, 2, 7500}, Case{-30, 5, 0}})
    EXPECT_EQ(CarController::antiLock(7500, c.rpm, 10, c.factor), c.brake)
        << c.rpm << " " << c.factor;
}

// The expected values follow 42 / (1 + 0.07 x speed): 42 / 1.7 is 24.706 at 10 m/s and 42 / 3.1 is
// 13.548 at 30 m/s.
TEST_F(ModularTest, SteeringLockShrinksWithSpeed) {
  for (auto [speed, lock] : {std::pair{0.0f, 42.0f}, {10.0f, 24.706f}, {30.0f, 13.548f}}) {
    car->speed = speed;
    EXPECT_NEAR(car->steeringLock(), lock, 1e-2) << speed;
  }
}

TEST_F(ModularTest, FirstGearWaitsForTheFourMetreFloor) {
  Transmission& t = car->transmission;
  // Gear numbers are indices: 0 is reverse, 1 neutral and 2 the first forward gear.
  t.gear = 2;
  gearboxStep(3.9f, 1);  // above 3.82 m/s, under the floor
  EXPECT_EQ(t.gear, 2);
  gearboxStep(4.1f, 1);
  EXPECT_EQ(t.gear, 3);
  EXPECT_TRUE(t.isShifting);
}

TEST_F(ModularTest, SecondGearShiftsDownBelowItsDownSpeed) {
  Transmission& t = car->transmission;
  t.gear = 3;  // down-speed 1400 / 3.7 / 5 x 0.35 x 0.10472 = 2.77 m/s
  car->axleInfos[0].axleRpm = 200;
  gearboxStep(2.9f, 1);
  EXPECT_EQ(t.gear, 3);
  gearboxStep(2.6f, 1);
  EXPECT_EQ(t.gear, 2);
}

TEST_F(ModularTest, AShiftCutsTheTorqueThenBlocksTheNextOne) {
  Transmission& t = car->transmission;
  t.gear = 2;
  // The engine is not run in this test, so its torque is set by hand and stays at 100 throughout.
  t.fromEngineTorque = 100;
  car->axleInfos[0].axleRpm = 300;  // well above the neutral speed
  gearboxStep(4.5f, 1);             // up to gear 3
  ASSERT_EQ(t.gear, 3);
  int cut = 0;
  // The count also bounds the loop, so a shift that never ended would fail the checks below and
  // not hang the run.
  while (t.isShifting && cut < 100) {
    gearboxStep(4.5f, 1);  // between gear 3's down- and up-speeds: no attempt
    EXPECT_EQ(t.toWheelTorque, 0);
    ++cut;
  }
  EXPECT_GE(cut, 20);  // 0.4 s of 0.02 s steps (the sum may pass 0.4 a step early)
  EXPECT_LE(cut, 21);
  EXPECT_TRUE(t.isDisabled);
  gearboxStep(4.5f, 1);
  // With the cut over, torque flows again although the next shift is still blocked: 100 x 3.7 x 5
  // is 1850.
  EXPECT_NEAR(t.toWheelTorque, 100 * 3.7f * 5, 1e-2);
  // Starts at one because the step just above already belongs to the blocked time.
  int blocked = 1;
  while (t.isDisabled && blocked < 100) {
    gearboxStep(4.5f, 1);
    ++blocked;
  }
  EXPECT_GE(cut + blocked, 35);  // 0.7 s from the shift
  EXPECT_LE(cut + blocked, 36);
}

TEST_F(ModularTest, ARefusedAttemptEndsTheCutAtOnce) {
  Transmission& t = car->transmission;
  t.gear = 2;
  car->axleInfos[0].axleRpm = 300;
  gearboxStep(4.5f, 1);
  ASSERT_TRUE(t.isShifting);
  // A refusal keeps the gear but clears the shifting flag, so the cut does not last its 0.4 s.
  gearboxStep(9, 1);  // over gear 3's up-speed: the attempt is refused
  EXPECT_FALSE(t.isShifting);
  EXPECT_EQ(t.gear, 3);
}

TEST_F(ModularTest, StandingStillWithoutInputFallsToNeutral) {
  gearboxStep(0, 0);
  EXPECT_EQ(car->transmission.gear, 1);
  // Clears what the change to neutral may have left running, so that it cannot hold off the change
  // to reverse.
  car->transmission.isShifting = car->transmission.isDisabled = false;
  gearboxStep(0.5f, -1);  // reverse wanted under 1 m/s
  EXPECT_EQ(car->transmission.gear, 0);
}

TEST_F(ModularTest, EngineIdlesAtSevenHundredWithItsTableTorque) {
  car->engine.Main(*car);
  EXPECT_FLOAT_EQ(car->engine.currentRpm, 700);
  // The torque is the table's power times 9549 over the rpm plus one. The added one keeps the
  // division finite when the engine stands at zero.
  EXPECT_NEAR(car->transmission.fromEngineTorque, 21 * 9549.0f / 701, 1e-2);  // about 286
}

TEST_F(ModularTest, FullThrottleAtAStandstillRevsByAThousand) {
  car->inputs.yAxis = 1;
  car->inputs.direction = 1;
  car->engine.Main(*car);
  EXPECT_FLOAT_EQ(car->engine.load, 1);
  EXPECT_FLOAT_EQ(car->engine.currentRpm, 1700);
  // The same throttle would take the revs higher still; the lowered limit has to win and pull them
  // down from 1700.
  car->engine.maxRpm = 1500;
  car->engine.Main(*car);
  EXPECT_FLOAT_EQ(car->engine.currentRpm, 1500);
}

TEST_F(ModularTest, PowerTableTakesTheEntryPlusAFractionOfTheNext) {
  Engine& e = car->engine;
  e.currentRpm = 2500;
  // The thousands pick the entry and the rest scales the following one, which is added whole: 60 +
  // 40 is 100. Blending the two entries would give 70, so this is not an interpolation.
  EXPECT_FLOAT_EQ(e.getPowerAtRpm(e.powerArray, 2500), 60 + 0.5f * 80);
  e.currentRpm = 9500;  // beyond the table: its last entry, no read past the end
  // Past the end the last entry serves as both, giving 100 + 50.
  EXPECT_FLOAT_EQ(e.getPowerAtRpm(e.powerArray, 9500), 100 + 0.5f * 100);
}

TEST_F(ModularTest, TurbineSpinsUpAndAddsTorque) {
  Engine& e = car->engine;
  e.hasTurbine = true;
  e.currentRpm = 4200;
  e.turbine.Main(e);
  EXPECT_NEAR(e.turbine.rpm, 100000 * 0.02f * 0.5f, 1e-1);  // a step's share of the gap
  // Set straight to full speed, since one step from rest yields only about 1000 rpm and hardly any
  // boost.
  e.turbine.rpm = e.turbine.maxRpm;
  // Holds the engine at 4200 rpm through Main, the speed for which the unboosted torque is worked
  // out below.
  car->transmission.toEngineRpm = 4200;
  e.Main(*car);
  const float plain = e.getPowerAtRpm(e.powerArray, 4200) * 9549 / 4201;
  EXPECT_NEAR(car->transmission.fromEngineTorque / plain, 1.3f, 1e-3);
  e.currentRpm = 0;
  e.turbine.Main(e);
  // With the engine at zero the turbine drops from full speed to nothing in a single step.
  EXPECT_EQ(e.turbine.rpm, 0);
}

TEST_F(ModularTest, ExhaustAtFullRevs) {
  auto& p = wheelObject.add<sb::render::ParticleSystem>();
  car->smoke.exhaust = sb::Ref<sb::render::ParticleSystem>(p);
  // Uses the engine's own limit, so the expected values are those at the top of the rev range
  // whatever that limit is.
  car->engine.currentRpm = car->engine.maxRpm;
  car->smoke.Main(*car);
  EXPECT_FLOAT_EQ(p.startSpeed, 5);
  EXPECT_NEAR(p.startColor.r, 0.2667f, 1e-3);
  EXPECT_NEAR(p.startColor.a, 0.7333f, 1e-3);
  EXPECT_FLOAT_EQ(p.emissionRate, 25);
}

TEST_F(ModularTest, RearLightsBrightInReverseAndWhileBraking) {
  auto& l = wheelObject.add<sb::render::Light>();
  auto& r = wheelObject.add<sb::render::Light>();
  car->lights.rearLeft = sb::Ref<sb::render::Light>(l);
  car->lights.rearRight = sb::Ref<sb::render::Light>(r);
  struct Case {
    int gear;
    bool brake;
    float intensity;
  };
  // Only gear 0 counts as reverse; neutral, gear 1, keeps the lights dim. That case comes last and
  // leaves both lamps at 4 for the check after the loop.
  for (Case c : {Case{0, false, 8}, Case{3, false, 4}, Case{3, true, 8}, Case{1, false, 4}}) {
    car->transmission.gear = c.gear;
    car->brake = c.brake;
    car->lights.Main(*car);
    EXPECT_EQ(l.intensity, c.intensity) << c.gear << c.brake;
    EXPECT_EQ(r.intensity, c.intensity);
  }
  car->lights.rearRight = {};  // one unset: the lights are left alone
  car->brake = true;
  car->lights.Main(*car);
  // Braking would have raised it to 8, so the 4 left by the last case shows that nothing was
  // written.
  EXPECT_EQ(l.intensity, 4);
}

TEST_F(ModularTest, EngineNoteRisesWithTheRevsAndTheWhineWithTheTurbine) {
  auto& engine = wheelObject.add<sb::audio::AudioSource>();
  auto& whine = wheelObject.add<sb::audio::AudioSource>();
  car->engine.sound = sb::Ref<sb::audio::AudioSource>(engine);
  car->engine.hasTurbine = true;
  car->engine.turbine.sound = sb::Ref<sb::audio::AudioSource>(whine);
  car->engine.turbine.rpm = 50000;
  car->engine.currentRpm = 4200;
  // Full reverse throttle: the volume must use its size, or the 0.1 share would be taken off.
  car->inputs.yAxis = -1;
  engine.setPitch(1);
  car->sound.Main(*car);
  // Volume: |throttle| x 0.1 + 0.3 + (4200 - 700) / 4200 x 0.2.
  EXPECT_NEAR(engine.volume(), 0.1f + 0.3f + 3500.0f / 4200 * 0.2f, 1e-4);
  // Pitch rises towards 2.25 +- 0.1 at 8 per second: 0.16 of the way in 0.02 s.
  EXPECT_GE(engine.pitch(), 1 + 0.16f * 1.15f - 1e-4f);
  // The target varies between 2.15 and 2.35, so only a range can be checked: from 1 the gap is
  // 1.15 to 1.35, and 0.16 of it is covered.
  EXPECT_LE(engine.pitch(), 1 + 0.16f * 1.35f + 1e-4f);
  EXPECT_NEAR(whine.volume(), 0.05f, 1e-5);
  EXPECT_NEAR(whine.pitch(), 0.35f, 1e-5);
  // Falling it follows at 5 per second; in slow motion the note drops with the
  // time scale and follows at 15 per second.
  engine.setPitch(3);
  car->sound.Main(*car);
  // A tenth of the gap is closed, 5 x 0.02, again for both ends of the varying target.
  EXPECT_GE(engine.pitch(), 3 - 0.1f * (3 - 2.15f) - 1e-4f);
  EXPECT_LE(engine.pitch(), 3 - 0.1f * (3 - 2.35f) + 1e-4f);
  sb::time::setTimeScale(0.5f);
  // The step length is set by a frame, so the new time scale shows in deltaTime only after one has
  // run.
  sb::engine::frame(0.02f);
  const float f = sb::time::deltaTime() * 15;
  engine.setPitch(1);
  car->sound.Main(*car);
  // At half speed the target is halved too, to between 1.075 and 1.175.
  EXPECT_GE(engine.pitch(), 1 + f * (0.5f * 2.15f - 1) - 1e-4f);
  EXPECT_LE(engine.pitch(), 1 + f * (0.5f * 2.35f - 1) + 1e-4f);
}

TEST_F(ModularTest, HeldKeysFlipEveryStep) {
  sb::input::feedKey("q", true);
  sb::input::feedKey("space", true);
  sb::engine::frame(0.02f);
  // No frame runs between the calls, so the keys are seen as held each time and the switches flip
  // on every call, not once per press.
  for (int i = 0; i < 3; ++i) car->inputs.Main(*car);
  EXPECT_FALSE(car->awd);  // true, flipped three times
  EXPECT_TRUE(car->abs);
  EXPECT_TRUE(car->brake);
  EXPECT_EQ(car->brakeTorque, 30000);
}

TEST_F(ModularTest, NoDrivenAxleGivesNoTorqueAndOneLogLine) {
  sb::LogCapture log;
  car->axleInfos[0].motor = false;
  car->motorAxleCount = car->countPoweredAxles();
  // Counts a second time with still no driven axle, so that a message logged on each call would
  // show up as extra lines.
  car->countPoweredAxles();
  car->axleInfos[0].axleRpm = 300;
  car->transmission.gear = 2;
  car->transmission.Main(*car);
  car->engine.Main(*car);
  EXPECT_EQ(car->transmission.toEngineRpm, 0);
  // With no axle to share among, a division by the count would give infinity or NaN, which would
  // then spread through the torque.
  EXPECT_TRUE(std::isfinite(car->transmission.fromEngineTorque));
  int lines = 0;
  for (auto& l : log.lines()) lines += l.find("no driven axle") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace seabed::testing

namespace seabed::testing {
namespace {

// Reverse is taken from a forward gear only at a crawl: under 0.4 m/s, not at
// walking pace, whatever the driver holds.
TEST_F(ModularTest, ReverseFromAForwardGearOnlyUnderNoughtPointFourMetresASecond) {
  struct Case {
    float speed;
    int32_t gear;  // after the step, from first gear with reverse held
  };
  for (Case c : {Case{2.0f, 2}, Case{0.5f, 2}, Case{0.3f, 0}}) {
    Transmission& t = car->transmission;
    t.gear = 2;
    t.isShifting = t.isDisabled = false;
    gearboxStep(c.speed, -1);
    EXPECT_EQ(t.gear, c.gear) << c.speed << " m/s";
  }
}

// Past the engine's top speed the wheels get no torque in reverse (the over-rev
// cut), and still get it in a forward gear.
TEST_F(ModularTest, OverRevvingInReverseCutsTheWheelTorque) {
  Transmission& t = car->transmission;
  t.fromEngineTorque = 100;
  // 4200 rpm at the engine is 4200 / 3.7 / 6 = 189 rpm at the wheels in reverse.
  for (auto [wheelRpm, gear, cut] : {std::tuple{250.0f, 0, true}, {150.0f, 0, false},
                                     {250.0f, 4, false}}) {
    t.gear = gear;
    t.isShifting = t.isDisabled = false;
    car->axleInfos[0].axleRpm = wheelRpm;
    gearboxStep(5, gear == 0 ? -1.0f : 1.0f);
    if (cut)
      EXPECT_EQ(t.toWheelTorque, 0) << wheelRpm << " rpm in gear " << gear;
    else
      EXPECT_NE(t.toWheelTorque, 0) << wheelRpm << " rpm in gear " << gear;
  }
}

// A loaded engine holds each gear longer: the up-shift speed grows with the load
// (first gear: 3.82 m/s at no load, under the 4 m/s floor; 4.2 m/s at full load).
TEST_F(ModularTest, LoadRaisesTheUpShiftSpeed) {
  struct Case {
    float load, speed;
    int32_t gear;
  };
  for (Case c : {Case{0, 4.1f, 3}, Case{1, 4.1f, 2}, Case{1, 4.3f, 3}}) {
    Transmission& t = car->transmission;
    t.gear = 2;
    t.isShifting = t.isDisabled = false;
    car->engine.load = c.load;
    car->axleInfos[0].axleRpm = 300;
    gearboxStep(c.speed, 1);
    EXPECT_EQ(t.gear, c.gear) << "load " << c.load << " at " << c.speed << " m/s";
  }
}

}  // namespace
}  // namespace seabed::testing
