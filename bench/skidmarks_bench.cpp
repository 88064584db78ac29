// A frame of "city" at 1280x720 with 1,200 live skid-mark quads ("Mark" objects,
// two strips of 60 m in front of the chase camera) against the same frame with
// none. The marks draw batched, one draw for all of them, and in the chase view
// only: the water's mirror leaves their layer out. On a shared machine the two
// separate runs drift apart by a few per cent; BM_MarksCostInTurn takes the two
// frames in turn in one run and gives the increase itself.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <utility>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "game/scenes/CityScene.h"
#include "game/state/destroyAfter.h"
#include "game/vehicle/skidMarks.h"

namespace {

using namespace sb;

// Lays `count` quads, 0.1 m long, in two strips along the car's path ahead.
std::vector<Object> layMarks(Object car, int count) {
  std::vector<Object> marks;
  auto wheel = car.findChild("WheelColliderRL").get<seabed::skidMarks>();
  const auto material = wheel->skidMaterial;
  Transform t = car.transform();
  for (int i = 0; i < count; ++i) {
    const float side = i % 2 ? 0.8f : -0.8f;
    const float z = 3 + 0.1f * static_cast<float>(i / 2);
    Vec3 a = t.transformPoint({side - 0.2f, 0.01f, z}),
         b = t.transformPoint({side + 0.2f, 0.01f, z});
    Vec3 c = t.transformPoint({side - 0.2f, 0.01f, z + 0.1f}),
         d = t.transformPoint({side + 0.2f, 0.01f, z + 0.1f});
    Object mark = seabed::skidMarks::makeMark({b, a, c, d}, material, wheel->markLayer);
    mark.get<seabed::destroyAfter>()->destroyTime = 1e9f;  // they stay for the run
    marks.push_back(mark);
  }
  return marks;
}

// "city" at 1280x720, the car settled on its wheels; false without a GL context.
bool startCity(benchmark::State& state) {
  engine::reset();
  engine::setHeadless(true);
  setLogToStderr(false);
  prefs::openInMemory();
  engine::addSubsystem(input::makeInputSubsystem());
  engine::addSubsystem(physics::makePhysicsSubsystem());
  engine::addSubsystem(anim::makeAnimSubsystem());
  render::addRenderSubsystems({.headless = true, .width = 1280, .height = 720});
  if (!render::available()) {
    state.SkipWithError("no headless GL context");
    return false;
  }
  seabed::buildCityScene();
  for (int i = 0; i < 30; ++i) engine::frame(1.0f / 60);  // settled on its wheels
  return true;
}

void BM_CityFrameWithMarks(benchmark::State& state) {
  if (!startCity(state)) return;
  layMarks(Object::find("Car0"), static_cast<int>(state.range(0)));
  for (int i = 0; i < 5; ++i) engine::frame(1.0f / 60);
  double draws = 0;
  for (auto _ : state) {
    engine::frame(1.0f / 60);
    draws += render::lastFrameStats().drawCalls;
  }
  state.counters["draws"] = benchmark::Counter(draws / static_cast<double>(state.iterations()));
  engine::reset();
}
BENCHMARK(BM_CityFrameWithMarks)->Arg(0)->Arg(1200)->Unit(benchmark::kMillisecond)->MinTime(3);

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall and main-thread seconds of `frames` frames.
std::pair<double, double> timeFrames(int frames) {
  const auto wall = std::chrono::steady_clock::now();
  const double cpu = threadSeconds();
  for (int i = 0; i < frames; ++i) engine::frame(1.0f / 60);
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
          threadSeconds() - cpu};
}

// The same two frames in turn in one run: rounds of 30 frames with the 1,200
// marks, then 30 with none, so that a shared machine's drift falls on both
// alike. The counters are each one's mean frame and the increase, wall and
// main-thread CPU. The first frames after each change are left out: they gather
// the batch again.
void BM_MarksCostInTurn(benchmark::State& state) {
  if (!startCity(state)) return;
  constexpr int kRounds = 20, kFrames = 30, kSettle = 3;
  Object car = Object::find("Car0");
  double wallWith = 0, wallWithout = 0, cpuWith = 0, cpuWithout = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      std::vector<Object> marks = layMarks(car, 1200);
      timeFrames(kSettle);
      auto [w1, c1] = timeFrames(kFrames);
      for (Object m : marks) Object::destroy(m);
      timeFrames(kSettle);
      auto [w0, c0] = timeFrames(kFrames);
      wallWith += w1;
      cpuWith += c1;
      wallWithout += w0;
      cpuWithout += c0;
      state.SetIterationTime(w0 + w1);
    }
  }
  const double frames = static_cast<double>(state.iterations()) * kRounds * kFrames;
  state.counters["with_ms"] = wallWith / frames * 1e3;
  state.counters["none_ms"] = wallWithout / frames * 1e3;
  state.counters["wall_up_%"] = (wallWith / wallWithout - 1) * 100;
  state.counters["cpu_with_ms"] = cpuWith / frames * 1e3;
  state.counters["cpu_none_ms"] = cpuWithout / frames * 1e3;
  state.counters["cpu_up_%"] = (cpuWith / cpuWithout - 1) * 100;
  engine::reset();
}
BENCHMARK(BM_MarksCostInTurn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
