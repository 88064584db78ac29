// The named axes: key-driven smoothing at 3 units/s, stick and fed values as they
// come, the larger of those, plus every source, clamped.
#include <functional>

#include "InputTestSupport.h"

namespace sb::input::test {
namespace {

// run feeds input and steps the frames itself. value is the smoothed reading and raw the
// unsmoothed one, so for keys the two differ while the axis is still moving.
struct AxisCase {
  const char* name;
  const char* axis;
  std::function<void()> run;  // feeds and frames
  float value;                // axis() afterwards
  float raw;                  // axisRaw() afterwards
};

class Axes : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(Axes, Value) {
  const auto& c = GetParam();
  c.run();
  EXPECT_NEAR(axis(c.axis), c.value, 1e-5f);
  EXPECT_NEAR(axisRaw(c.axis), c.raw, 1e-5f);
}

// The key goes down once and stays down, as nothing here releases it. Two hold calls in a row
// therefore leave both keys pressed.
void hold(const char* k, int n) {
  feedKey(k, true);
  frames(n);
}

// kStep is how far a key moves an axis in one frame, so n frames of holding give n x kStep until
// the value stops at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Axes,
    ::testing::Values(
        AxisCase{"UpRisesAtThreePerSecond", "Vertical", [] { hold("up", 5); }, 5 * kStep, 1},
        AxisCase{"WReachesOneAndStops", "Vertical", [] { hold("w", 20); }, 1, 1},
        AxisCase{"ReleaseFallsAtTheSameRate", "Vertical",
                 [] {
                   // Ten steps up and four down leave 6 x kStep. The raw value ignores the fall
                   // and is 0 as soon as the key is up.
                   hold("up", 10);
                   feedKey("up", false);
                   frames(4);
                 },
                 6 * kStep, 0},
        AxisCase{"ReversingSnapsThroughZero", "Vertical",
                 [] {
                   // After ten steps up, a single frame of the opposite key reads -kStep and not 9
                   // x kStep: the old value is dropped to zero before the new direction starts.
                   hold("up", 10);
                   feedKey("up", false);
                   hold("s", 1);
                 },
                 -kStep, -1},
        AxisCase{"OppositeKeysTogetherAimAtZero", "Vertical",
                 [] {
                   // Both keys cancel to a raw 0, and the smoothed value falls towards it: 5 - 2 =
                   // 3 steps. There is no snap, as neither direction wins.
                   hold("up", 5);
                   hold("down", 2);
                 },
                 3 * kStep, 0},
        AxisCase{"DGoesRight", "Horizontal", [] { hold("d", 3); }, 3 * kStep, 1},
        AxisCase{"LeftArrowGoesLeft", "Horizontal", [] { hold("left", 3); }, -3 * kStep, -1},
        AxisCase{"KeysDoNotTouchTheOtherAxis", "Horizontal", [] { hold("w", 3); }, 0, 0},
        AxisCase{"SmoothingRunsWhileFrozen", "Vertical",
                 [] {
                   // The result equals that of the unfrozen case, so smoothing must run on
                   // unscaled time or the axis would stay at 0 here.
                   time::setTimeScale(0);
                   hold("up", 5);
                 },
                 5 * kStep, 1},
        AxisCase{"StickYAppliesAtOnce", "Vertical",
                 [] {
                   // Controller axis 1 drives Vertical and axis 0 drives Horizontal. One frame is
                   // enough for the full value, since sticks are not smoothed.
                   feedControllerAxis(1, 0.5f);
                   frames();
                 },
                 0.5f, 0.5f},
        AxisCase{"StickXAppliesAtOnce", "Horizontal",
                 [] {
                   feedControllerAxis(0, -0.4f);
                   frames();
                 },
                 -0.4f, -0.4f},
        AxisCase{"LargerOfStickAndKeysWins", "Vertical",
                 [] {
                   // Size is compared without the sign. Three smoothed steps are still smaller
                   // than the stick's 0.5, so -0.5 wins; in the raw reading the key already counts
                   // as 1 and wins instead.
                   feedControllerAxis(1, -0.5f);
                   hold("up", 3);
                 },
                 -0.5f, 1},
        AxisCase{"FedHoldWinsWhenLarger", "Vertical",
                 [] {
                   feedAxis("Vertical", 0.7f);
                   hold("up", 3);
                 },
                 0.7f, 1},
        AxisCase{"KeysWinWhenLarger", "Vertical",
                 [] {
                   // This is the reverse of the case above: ten steps have outgrown the fed 0.2,
                   // so the keys decide both readings.
                   feedAxis("Vertical", -0.2f);
                   hold("up", 10);
                 },
                 10 * kStep, 1},
        AxisCase{"FedHoldIsClamped", "Vertical",
                 [] {
                   feedAxis("Vertical", 3);
                   frames();
                 },
                 1, 1},
        AxisCase{"SourcesAdd", "Horizontal",
                 [] {
                   // Sources with different names are added together, 0.3 + 0.25 = 0.55, unlike
                   // the stick, keys and fed hold, of which only the largest counts.
                   feedAxisSource("wheel", "Horizontal", 0.3f);
                   feedAxisSource("tilt", "Horizontal", 0.25f);
                   frames();
                 },
                 0.55f, 0.55f},
        AxisCase{"SourcesClamp", "Horizontal",
                 [] {
                   // The sum is 1.5 and is limited to 1 at the end.
                   feedAxisSource("wheel", "Horizontal", 0.8f);
                   feedAxisSource("tilt", "Horizontal", 0.7f);
                   frames();
                 },
                 1, 1},
        AxisCase{"SourceAddsToTheFedHold", "Vertical",
                 [] {
                   // The source is added on top of the fed hold, sign included: -0.5 + 0.2 = -0.3.
                   feedAxis("Vertical", -0.5f);
                   feedAxisSource("pedal", "Vertical", 0.2f);
                   frames();
                 },
                 -0.3f, -0.3f},
        AxisCase{"SourceAddsToKeysThenClamps", "Horizontal",
                 [] {
                   feedAxisSource("wheel", "Horizontal", 0.9f);
                   hold("right", 5);
                 },
                 1, 1},
        AxisCase{"SourceSetToZeroDropsOut", "Horizontal",
                 [] {
                   feedAxisSource("wheel", "Horizontal", 0.5f);
                   feedAxisSource("tilt", "Horizontal", 0.4f);
                   frames();
                   // Setting one source to 0 takes away only its own share, so tilt's 0.4 remains.
                   feedAxisSource("wheel", "Horizontal", 0);
                   frames();
                 },
                 0.4f, 0.4f},
        AxisCase{"SameSourceReplacesItsValue", "Horizontal",
                 [] {
                   feedAxisSource("wheel", "Horizontal", 0.5f);
                   // Values are kept by source name, so the second call replaces the first. Adding
                   // them would have given 0.25.
                   feedAxisSource("wheel", "Horizontal", -0.25f);
                   frames();
                 },
                 -0.25f, -0.25f},
        AxisCase{"AnyNameCanBeFed", "Throttle",
                 [] {
                   // An axis without keys or a stick can be fed by name, and one that nobody feeds
                   // reads 0 instead of failing.
                   feedAxis("Throttle", 0.4f);
                   frames();
                 },
                 0.4f, 0.4f},
        AxisCase{"UnknownAxisReadsZero", "Steer", [] { hold("right", 3); }, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using FedAxis = InputTest;

TEST_F(FedAxis, HeldUntilChangedAndReleasedByZero) {
  feedAxis("Vertical", 0.7f);
  EXPECT_EQ(axis("Vertical"), 0) << "feeds show only once the frame starts";
  // One feed lasts through ten frames without being repeated, so whoever feeds an axis has to send
  // 0 to let go.
  frames(10);
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.7f);
  feedAxis("Vertical", -0.3f);
  frames();
  EXPECT_FLOAT_EQ(axis("Vertical"), -0.3f);
  feedAxis("Vertical", 0);
  frames();
  EXPECT_EQ(axis("Vertical"), 0) << "a release does not fade out";
  EXPECT_EQ(axisRaw("Vertical"), 0);
}

// Like a fed hold, a centred stick reads 0 in the next frame; only keys fade out.
TEST_F(FedAxis, StickReturningToCentreReadsZeroAtOnce) {
  feedControllerAxis(0, 0.9f);
  frames(3);
  feedControllerAxis(0, 0);
  frames();
  EXPECT_EQ(axis("Horizontal"), 0);
}

TEST_F(FedAxis, SameFeedsGiveTheSameValues) {
  // Both runs happen within one test, so each begins by resetting the engine and the input state
  // and adding a new input subsystem. Otherwise the second would start from the first one's held
  // keys and wheel.
  auto run = [] {
    engine::reset();
    resetAll();
    engine::addSubsystem(makeInputSubsystem());
    std::vector<float> out;
    for (int i = 0; i < 40; ++i) {
      // Up is down for 7 frames of every 13 and left for 1 of every 5, so presses, releases and
      // smoothing overlap in changing ways. The wheel is fed once at frame 20 and holds to the
      // end.
      feedKey("up", i % 13 < 7);
      feedKey("left", i % 5 == 0);
      if (i == 20) feedAxisSource("wheel", "Horizontal", 0.35f);
      frames();
      out.push_back(axis("Vertical"));
      out.push_back(axis("Horizontal"));
    }
    return out;
  };
  // The readings are compared exactly, with no tolerance, since equal feeds must give equal
  // floats.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace sb::input::test
