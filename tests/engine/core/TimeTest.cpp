// Frame time, game time, physics steps and the time scale.
#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

// Counts physics steps and the frame time seen inside them.
class StepCounter : public Subsystem {
 public:
  const char* name() const override { return "steps"; }
  // Besides counting, this records what time::deltaTime() returns during a step, so the test can
  // compare it with the value seen outside.
  void physicsStep(float dt) override {
    ++steps;
    stepDt = dt;
    deltaInside = time::deltaTime();
    EXPECT_TRUE(time::inPhysicsStep());
  }
  int steps = 0;
  float stepDt = 0, deltaInside = 0;
};

// scale and dt are the inputs, with dt the unscaled length of each frame. The last three fields
// are the values expected after all the frames have run.
struct TimeCase {
  const char* name;
  float scale, dt;
  int frames;
  float deltaTime, gameTime;
  int steps;
};

class Time : public CoreTest, public ::testing::WithParamInterface<TimeCase> {};

// Unscaled time must follow dt whatever the scale, while deltaTime, game time and the number of
// steps follow the scaled time.
TEST_P(Time, Advances) {
  const auto& c = GetParam();
  auto counter = std::make_shared<StepCounter>();
  engine::addSubsystem(counter);
  time::setTimeScale(c.scale);
  frames(c.frames, c.dt);
  EXPECT_FLOAT_EQ(time::deltaTime(), c.deltaTime);
  EXPECT_FLOAT_EQ(time::unscaledDeltaTime(), c.dt);
  EXPECT_NEAR(time::time(), c.gameTime, 1e-5f);
  EXPECT_NEAR(time::unscaledTime(), c.dt * static_cast<float>(c.frames), 1e-5f);
  EXPECT_EQ(time::frameCount(), static_cast<uint64_t>(c.frames));
  EXPECT_EQ(counter->steps, c.steps);
  EXPECT_NEAR(time::fixedTime(), 0.02f * static_cast<float>(c.steps), 1e-5f);
  // With no steps the counter's fields still hold their initial zeros, so there is nothing to
  // compare.
  if (c.steps > 0) {
    EXPECT_FLOAT_EQ(counter->stepDt, time::fixedDeltaTime());
    EXPECT_FLOAT_EQ(counter->deltaInside, 0.02f) << "deltaTime is the step inside a step";
  }
  EXPECT_FALSE(time::inPhysicsStep());
}

// Steps come from accumulated scaled time. HalfSpeed gives 4 x 0.02 x 0.5 = 0.04, which is 2 steps
// of 0.02. Two frames of 0.05 hold 2.5 steps each and still give 5, so the remainder is carried
// over. Seven frames of 0.01 give 3 steps with 0.01 left. A negative scale acts as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Time,
    ::testing::Values(TimeCase{"Normal", 1, 0.02f, 5, 0.02f, 0.1f, 5},
                      TimeCase{"HalfSpeed", 0.5f, 0.02f, 4, 0.01f, 0.04f, 2},
                      TimeCase{"DoubleSpeed", 2, 0.02f, 3, 0.04f, 0.12f, 6},
                      TimeCase{"Frozen", 0, 0.02f, 5, 0, 0, 0},
                      TimeCase{"SlowFramesTakeSeveralSteps", 1, 0.05f, 2, 0.05f, 0.1f, 5},
                      TimeCase{"FastFramesShareSteps", 1, 0.01f, 7, 0.01f, 0.07f, 3},
                      TimeCase{"NegativeScaleIsFrozen", -1, 0.02f, 3, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using TimeScale = CoreTest;

// One second at 0.02 a step would need 50 steps, but a frame runs at most 8. The next ordinary
// frame adds just one, making 9, so the other 42 are discarded and not queued.
TEST_F(TimeScale, AVerySlowFrameDropsTheExcessSteps) {
  auto counter = std::make_shared<StepCounter>();
  engine::addSubsystem(counter);
  frames(1, 1.0f);  // 50 steps due
  EXPECT_EQ(counter->steps, 8);
  frames(1, 0.02f);
  EXPECT_EQ(counter->steps, 9) << "the dropped steps are not caught up";
}

TEST_F(TimeScale, ChangedPhysicsStepTime) {
  auto counter = std::make_shared<StepCounter>();
  engine::addSubsystem(counter);
  time::setFixedDeltaTime(0.05f);
  frames(4, 0.025f);
  EXPECT_EQ(counter->steps, 2);
  EXPECT_FLOAT_EQ(counter->stepDt, 0.05f);
}

TEST_F(TimeScale, LastsAcrossSceneLoadsAndResetsWithTheEngine) {
  scenes::registerScene("dock", [] {});
  time::setTimeScale(0);
  scenes::load("dock");
  frames(1);
  EXPECT_EQ(scenes::activeName(), "dock");
  EXPECT_EQ(time::timeScale(), 0);
  // loadNow is checked as well as the queued load: neither touches the scale, and only the engine
  // reset brings it back to 1.
  scenes::loadNow("dock");
  EXPECT_EQ(time::timeScale(), 0);
  engine::reset();
  EXPECT_EQ(time::timeScale(), 1);
}

// onFrame runs once in each frozen frame, so code there must rely on deltaTime being 0 and not on
// the hook being skipped.
TEST_F(TimeScale, FrozenGameStillCountsFramesAndRunsFrameHooks) {
  probe("p");
  time::setTimeScale(0);
  frames(3);
  EXPECT_EQ(traceOnly({"onFrame"}).size(), 3u);
  EXPECT_TRUE(traceOnly({"onPhysicsStep"}).empty());
  EXPECT_EQ(time::frameCount(), 3u);
}

// Moves by deltaTime and random amounts each frame; used to compare two runs.
class Drifter : public Component {
  SB_COMPONENT(Drifter)

 public:
  // Every frame draws two random numbers in a fixed order. A spark is a probe, so its hooks write
  // to the trace and record when it appeared; as a child of the boat it stays out of the list of
  // roots.
  void onFrame() override {
    transform().translate(Vec3(random::range(-1.f, 1.f), 0, 1) * time::deltaTime());
    if (random::range(0, 10) == 0) Object::create("Spark", object()).add<Probe>("spark");
  }
  // Physics steps draw from the same random sequence as frames, so one step more or less would
  // shift all later numbers and show up in the results.
  void onPhysicsStep() override { transform().rotate({0, random::value() * 5, 0}); }
};

SB_REFLECT(Drifter) {}

struct RunResult {
  std::vector<std::string> trace;
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
};

// The engine, the trace and the seed are all set before the first boat is created, so nothing from
// an earlier run leaks into this one.
RunResult runOnce(uint64_t seed) {
  engine::reset();
  trace().clear();
  random::seed(seed);
  for (int i = 0; i < 4; ++i) Object::create("Boat").add<Drifter>();
  for (int f = 0; f < 120; ++f) {
    // Halving the scale midway makes the run cover a change in the number of steps per frame too.
    if (f == 60) time::setTimeScale(0.5f);
    engine::frame(1.0f / 60);
  }
  RunResult r{trace(), {}, {}};
  for (Object o : Object::roots()) {
    r.positions.push_back(o.transform().position());
    r.rotations.push_back(o.transform().rotation());
  }
  return r;
}

TEST_F(TimeScale, FixedFrameRunsRepeatExactly) {
  RunResult a = runOnce(42), b = runOnce(42), c = runOnce(43);
  // Two empty traces would compare equal and prove nothing.
  ASSERT_FALSE(a.trace.empty());
  EXPECT_EQ(a.trace, b.trace);
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (size_t i = 0; i < a.positions.size(); ++i) {
    EXPECT_EQ(a.positions[i], b.positions[i]) << i;  // bit for bit
    EXPECT_EQ(a.rotations[i], b.rotations[i]) << i;
  }
  EXPECT_NE(a.positions, c.positions) << "the seed matters";
}

}  // namespace
}  // namespace sb::core::test
