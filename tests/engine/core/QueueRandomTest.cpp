// The main-thread queue and the seeded random source.
#include <set>
#include <thread>

#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

using Queue = CoreTest;

TEST_F(Queue, WorkFromOtherThreadsRunsOnTheMainThreadAtTheNextFrameStart) {
  probe("p");
  // Gets p past its creation, so that it receives onPhysicsStep in the frame examined below.
  frames(1);
  trace().clear();
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i)
        postToMainThread([&] {
          // ranOn needs no lock: the threads only post, and the work itself runs on the main
          // thread after they have all been joined.
          ranOn.push_back(std::this_thread::get_id());
          // Only the first of the 100 leaves a mark, so trace()[1] is the first thing to happen
          // after the whole queue has run.
          if (ranOn.size() == 1) trace().push_back("posted");
        });
    });
  for (auto& th : threads) th.join();
  EXPECT_TRUE(ranOn.empty()) << "nothing runs before the frame";
  frames(1);
  ASSERT_EQ(ranOn.size(), 100u);
  for (auto id : ranOn) EXPECT_EQ(id, mainThread);
  ASSERT_FALSE(trace().empty());
  EXPECT_EQ(trace().front(), "posted") << "before the physics step and every hook";
  EXPECT_EQ(trace()[1], "p.onPhysicsStep");
  frames(1);
  EXPECT_EQ(ranOn.size(), 100u) << "each runs once";
}

TEST_F(Queue, WorkPostedByPostedWorkWaitsForTheNextFrame) {
  int runs = 0;
  postToMainThread([&] {
    ++runs;
    // Adding 10 instead of 1 tells the two apart: the first frame must leave 1, and 11 there would
    // mean that the inner work ran too early.
    postToMainThread([&] { runs += 10; });
  });
  frames(1);
  EXPECT_EQ(runs, 1);
  frames(1);
  EXPECT_EQ(runs, 11);
}

TEST_F(Queue, FailingWorkIsLoggedAndTheRestStillRuns) {
  LogCapture log;
  int runs = 0;
  postToMainThread([] { throw NullReferenceError("the car is gone"); });
  // An int is not a std::exception, so the queue has to catch any type that is thrown, and still
  // log a line for it.
  postToMainThread([] { throw 42; });
  postToMainThread([&] { ++runs; });
  frames(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log.count("error: posted work: "), 2u) << "one line for each";
  EXPECT_TRUE(log.contains("the car is gone"));
}

TEST_F(Queue, ResetDropsWaitingWork) {
  bool ran = false;
  postToMainThread([&] { ran = true; });
  engine::reset();
  frames(1);
  EXPECT_FALSE(ran);
}

using Random = CoreTest;

// Takes whole numbers, floats and points in turn from one seed, so two equal results show that
// every kind of draw repeats, also when they are mixed.
std::vector<float> draw(uint64_t seed) {
  random::seed(seed);
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(random::value());
    out.push_back(static_cast<float>(random::range(0, 1000)));
    Vec3 p = random::insideUnitSphere();
    out.insert(out.end(), {p.x, p.y, p.z});
  }
  return out;
}

TEST_F(Random, SameSeedSameSequence) {
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
  // The outer parentheses keep the comma expression a single macro argument. draw seeds by itself,
  // so neither the earlier seed nor the reset may affect its result.
  EXPECT_EQ(draw(1), (random::seed(1), engine::reset(), draw(1)));
}

TEST_F(Random, ResetSeedsTheSameAsAFreshRun) {
  auto fresh = [] {
    std::vector<float> v;
    for (int i = 0; i < 10; ++i) v.push_back(random::value());
    return v;
  };
  // No seed is set here, so the two runs can only match if reset puts the source back to a fixed
  // state.
  engine::reset();
  auto a = fresh();
  engine::reset();
  EXPECT_EQ(fresh(), a);
}

struct FloatRange {
  float lo, hi;
};

class RandomFloats : public Random, public ::testing::WithParamInterface<FloatRange> {};

TEST_P(RandomFloats, StayInsideAndSpreadOut) {
  const auto [lo, hi] = GetParam();
  random::seed(3);
  // Start at the opposite ends, so that the first draw replaces both.
  float least = hi, most = lo;
  for (int i = 0; i < 20000; ++i) {
    float v = random::range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    least = std::min(least, v);
    most = std::max(most, v);
  }
  float span = hi - lo;
  // The draws must come within a hundredth of the span of each end: for -250 to -200 that means
  // below -249.5 and above -200.5.
  EXPECT_LT(least, lo + span * 0.01f);
  EXPECT_GT(most, hi - span * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloats,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-1, 1},
                                           FloatRange{-250, -200}, FloatRange{3, 3.5f}));

struct IntRange {
  int lo, hi;  // hi exclusive
};

class RandomInts : public Random, public ::testing::WithParamInterface<IntRange> {};

TEST_P(RandomInts, EveryValueOfTheHalfOpenRange) {
  const auto [lo, hi] = GetParam();
  random::seed(5);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    int v = random::range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LT(v, hi);
    seen.insert(v);
  }
  // All values in range and as many different ones as the range holds means that each came up: 7
  // for -3 to 4, and just the value 100 for 100 to 101.
  EXPECT_EQ(static_cast<int>(seen.size()), hi - lo);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomInts,
                         ::testing::Values(IntRange{0, 2}, IntRange{0, 6}, IntRange{-3, 4},
                                           IntRange{100, 101}));

TEST_F(Random, EmptyIntRangeGivesItsLowEnd) {
  EXPECT_EQ(random::range(4, 4), 4);
  // A high end below the low end counts as empty as well and gives the low end.
  EXPECT_EQ(random::range(9, 2), 9);
}

TEST_F(Random, PointsInsideTheUnitBallFillIt) {
  random::seed(11);
  float longest = 0;
  int octants[8] = {};
  for (int i = 0; i < 5000; ++i) {
    Vec3 p = random::insideUnitSphere();
    // The small allowance covers float rounding in the length of a point close to the surface.
    ASSERT_LE(p.length(), 1.0f + 1e-6f);
    longest = std::max(longest, p.length());
    // Each comparison gives 0 or 1, so the sum numbers the octants 0 to 7: (0.5, -0.2, 0.1) gives
    // 1 + 0 + 4 = 5.
    ++octants[(p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0)];
    EXPECT_NEAR(random::onUnitSphere().length(), 1.0f, 1e-5f);
  }
  EXPECT_GT(longest, 0.99f);
  // An even spread puts about 5000 / 8 = 625 points in each octant. 400 leaves room for chance but
  // catches a lopsided source.
  for (int n : octants) EXPECT_GT(n, 400);
}

}  // namespace
}  // namespace sb::core::test
