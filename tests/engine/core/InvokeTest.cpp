// Timed invokes of operations by name, in game time.
#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

using Invoke = CoreTest;
constexpr float kDt = 0.25f;  // exact in binary: frame n ends at game time n / 4

// Frame numbers (from 1) in which op ran on p, over n frames of kDt.
std::vector<int> runFrames(int n, const std::string& entry = "p.ping") {
  std::vector<int> out;
  for (int f = 1; f <= n; ++f) {
    trace().clear();
    engine::frame(kDt);
    for (const auto& e : trace())
      if (e == entry) out.push_back(f);
  }
  return out;
}

TEST_F(Invoke, OnceAfterTheDelay) {
  Probe& p = probe("p");
  p.invoke("ping", 0.5f);
  EXPECT_TRUE(p.isInvoking("ping"));
  EXPECT_EQ(runFrames(6), std::vector<int>{2});
  EXPECT_FALSE(p.isInvoking());
}

TEST_F(Invoke, RepeatingFirstAfterTheDelayThenEveryPeriod) {
  Probe& p = probe("p");
  p.invokeRepeating("ping", 0.75f, 0.5f);
  EXPECT_EQ(runFrames(8), (std::vector<int>{3, 5, 7}));
  EXPECT_TRUE(p.isInvoking("ping"));
}

TEST_F(Invoke, CountsScaledGameTime) {
  Probe& p = probe("p");
  time::setTimeScale(0.5f);
  p.invoke("ping", 0.5f);
  EXPECT_EQ(runFrames(6), std::vector<int>{4});
}

TEST_F(Invoke, FrozenTimeHoldsInvokesBack) {
  Probe& p = probe("p");
  p.invokeRepeating("ping", 0.25f, 0.25f);
  time::setTimeScale(0);
  EXPECT_TRUE(runFrames(20).empty());
  time::setTimeScale(1);
  EXPECT_EQ(runFrames(2), (std::vector<int>{1, 2}));
}

TEST_F(Invoke, DelayIsCountedFromWhenItWasAskedInTheFrame) {
  Probe& p = probe("p");
  frames(1, kDt);
  // Work posted from another thread runs at the start of frame 1 below, when game
  // time already reads 0.5.
  postToMainThread([&] { p.invoke("ping", 0.5f); });
  EXPECT_EQ(runFrames(4), std::vector<int>{3});
}

TEST_F(Invoke, LandsOnTheFrameItIsDueDespiteFloatFrameTimes) {
  Probe& p = probe("p");
  p.invoke("ping", 3.0f);
  int ranAt = 0;
  for (int f = 1; f <= 200 && !ranAt; ++f) {
    trace().clear();
    engine::frame(0.02f);  // 0.02f is a little under 0.02
    if (!traceOnly({"ping"}).empty()) ranAt = f;
  }
  EXPECT_EQ(ranAt, 150);
}

TEST_F(Invoke, EndsWhenTheComponentIsDestroyed) {
  Probe& p = probe("p");
  Instance<Probe> keep;
  keep.set(p);  // a class-wide reference keeps it readable, not running
  p.invokeRepeating("ping", 0.25f, 0.25f);
  frames(1, kDt);
  p.destroy();
  EXPECT_EQ(runFrames(4), std::vector<int>{1}) << "runs out the frame it is destroyed in";
  EXPECT_FALSE(keep->isInvoking());
}

TEST_F(Invoke, EndsWhenTheObjectIsDestroyed) {
  Object parent = Object::create("Parent");
  Probe& p = probe("p", parent);
  p.invokeRepeating("ping", 0.25f, 0.25f);
  Object::destroy(parent);
  EXPECT_EQ(runFrames(4), std::vector<int>{1});
}

TEST_F(Invoke, CancelByNameOrAll) {
  Probe& p = probe("p");
  p.invokeRepeating("ping", 0.25f, 0.25f);
  p.invokeRepeating("add", 0.25f, 0.25f);  // needs an argument: logs each time
  p.invoke("ping", 1.0f);
  p.cancelInvoke("add");
  EXPECT_FALSE(p.isInvoking("add"));
  EXPECT_TRUE(p.isInvoking("ping"));
  EXPECT_EQ(runFrames(2), (std::vector<int>{1, 2}));
  p.cancelInvoke();
  EXPECT_FALSE(p.isInvoking());
  EXPECT_TRUE(runFrames(4).empty());
}

TEST_F(Invoke, UnknownOperationLogsWhenDueAndOthersGoOn) {
  Probe& p = probe("p");
  LogCapture log;
  p.invoke("pnig", 0.25f);
  p.invoke("ping", 0.25f);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(runFrames(1), std::vector<int>{1});
  EXPECT_EQ(log.lines(), std::vector<std::string>{"no operation \"pnig\" on Probe"});
}

TEST_F(Invoke, DueInOneFrameRunEarliestFirstThenInTheOrderAsked) {
  Probe& p = probe("p");
  Probe& q = probe("q");
  Probe& r = probe("r");
  q.invoke("ping", 0.5f);
  p.invoke("ping", 0.5f);
  r.invoke("ping", 0.25f);
  frames(1, 0.5f);
  EXPECT_EQ(traceOnly({"ping"}), (std::vector<std::string>{"r.ping", "q.ping", "p.ping"}));
}

}  // namespace
}  // namespace sb::core::test
