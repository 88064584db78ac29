// Cost of the frame loop itself: dispatching hooks to many components, and
// making and destroying objects every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Core.h"

namespace {

// Does a little work in each of the three hooks a driving component uses.
class Ticker : public sb::Component {
  SB_COMPONENT(Ticker)

 public:
  void onPhysicsStep() override { ++steps; }
  void onFrame() override { ++frames; }
  void onLateFrame() override { ++late; }
  int steps = 0, frames = 0, late = 0;
};

SB_REFLECT(Ticker) {}

constexpr int kComponents = 10000;
// Hook passes in a frame with one physics step: onPhysicsStep, onFrame, onLateFrame,
// onGui (not overridden, still dispatched).
constexpr int kHookPasses = 4;
constexpr float kDt = 0.02f;  // one physics step a frame

void fresh() {
  sb::engine::reset();
  sb::setLogToStderr(false);
}

// 10,000 components on objects nested `depth` levels under a root each (depth 0:
// every object a root), so the active-in-hierarchy check has parents to climb.
void BM_FrameOverhead(benchmark::State& state) {
  fresh();
  const int depth = static_cast<int>(state.range(0));
  for (int i = 0; i < kComponents; ++i) {
    sb::Object parent;
    for (int d = 0; d < depth; ++d) parent = sb::Object::create("Level", parent);
    sb::Object::create("Car", parent).add<Ticker>();
  }
  sb::engine::frame(kDt);  // creation and start-up hooks
  for (auto _ : state) sb::engine::frame(kDt);
  const double n = static_cast<double>(state.iterations());
  state.counters["per_component"] = benchmark::Counter(
      n * kComponents, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["per_component_hook"] = benchmark::Counter(
      n * kComponents * kHookPasses, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fresh();
}
BENCHMARK(BM_FrameOverhead)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// As above, with every tenth object switched off (skipped, but still looked at).
void BM_FrameOverheadSomeInactive(benchmark::State& state) {
  fresh();
  for (int i = 0; i < kComponents; ++i) {
    sb::Object o = sb::Object::create("Car");
    o.add<Ticker>();
    if (i % 10 == 0) o.setActive(false);
  }
  sb::engine::frame(kDt);
  for (auto _ : state) sb::engine::frame(kDt);
  state.counters["per_component_hook"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kComponents * kHookPasses,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fresh();
}
BENCHMARK(BM_FrameOverheadSomeInactive)->Unit(benchmark::kMicrosecond);

// Each frame makes 1,000 objects with a component and destroys the 1,000 made the
// frame before, beside `background` objects that stay (a scene's worth).
void BM_CreateDestroy1000(benchmark::State& state) {
  fresh();
  const int background = static_cast<int>(state.range(0));
  for (int i = 0; i < background; ++i) sb::Object::create("Scenery").add<Ticker>();
  std::vector<sb::Object> made;
  for (auto _ : state) {
    for (sb::Object o : made) sb::Object::destroy(o);
    made.clear();
    for (int i = 0; i < 1000; ++i) {
      sb::Object o = sb::Object::create("Skid");
      o.add<Ticker>();
      made.push_back(o);
    }
    sb::engine::frame(kDt);
  }
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fresh();
}
BENCHMARK(BM_CreateDestroy1000)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
