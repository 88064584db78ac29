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

// Quad `i` of two strips along the car's path ahead, 0.1 m long each, lasting
// `lifetime` seconds.
Object layMark(Object car, int i, float lifetime) {
  auto wheel = car.findChild("WheelColliderRL").get<seabed::skidMarks>();
  Transform t = car.transform();
  const float side = i % 2 ? 0.8f : -0.8f;
  const float z = 3 + 0.1f * static_cast<float>((i / 2) % 600);
  Vec3 a = t.transformPoint({side - 0.2f, 0.01f, z}), b = t.transformPoint({side + 0.2f, 0.01f, z});
  Vec3 c = t.transformPoint({side - 0.2f, 0.01f, z + 0.1f}),
       d = t.transformPoint({side + 0.2f, 0.01f, z + 0.1f});
  Object mark = seabed::skidMarks::makeMark({b, a, c, d}, wheel->skidMaterial, wheel->markLayer);
  mark.get<seabed::destroyAfter>()->destroyTime = lifetime;
  return mark;
}

// Lays `count` quads that stay for the run.
std::vector<Object> layMarks(Object car, int count) {
  std::vector<Object> marks;
  for (int i = 0; i < count; ++i) marks.push_back(layMark(car, i, 1e9f));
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

// Wall and main-thread seconds of `frames` frames, each after `before`.
template <class F>
std::pair<double, double> timeFrames(int frames, F before) {
  const auto wall = std::chrono::steady_clock::now();
  const double cpu = threadSeconds();
  for (int i = 0; i < frames; ++i) {
    before();
    engine::frame(1.0f / 60);
  }
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
          threadSeconds() - cpu};
}
std::pair<double, double> timeFrames(int frames) {
  return timeFrames(frames, [] {});
}

// Marks as the wheels lay them: 4 a frame, each for 5 s, so 1,200 live and 4
// expiring a frame once they have built up.
constexpr int kLaidPerFrame = 4;
constexpr float kMarkLife = 5;
constexpr int kLiveMarks = 1200;

// 1,200 marks already down, due to expire 4 a frame from the next on, as if the
// wheels had laid them over the last 5 s.
void layBackLog(Object car, int& next) {
  for (int i = 0; i < kLiveMarks; ++i, ++next)
    layMark(car, next, (static_cast<float>(i / kLaidPerFrame) + 0.5f) / 60);
}

// The same two frames in turn in one run: rounds of 30 frames with the 1,200
// marks, then 30 with none, so that a shared machine's drift falls on both
// alike. The counters are each one's mean frame and the increase, wall and
// main-thread CPU. The first frames after each change are left out: they gather
// the batch again. Arg 0: the marks lie still; 1: they are being laid, 4 made and
// 4 expiring every frame.
void BM_MarksCostInTurn(benchmark::State& state) {
  if (!startCity(state)) return;
  constexpr int kRounds = 20, kFrames = 30, kSettle = 3;
  const bool laid = state.range(0) == 1;
  Object car = Object::find("Car0");
  int next = 0;
  auto lay = [&] {
    if (!laid) return;
    for (int k = 0; k < kLaidPerFrame; ++k, ++next) layMark(car, next, kMarkLife);
  };
  double wallWith = 0, wallWithout = 0, cpuWith = 0, cpuWithout = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      std::vector<Object> marks;
      if (laid)
        layBackLog(car, next);
      else
        marks = layMarks(car, kLiveMarks);
      timeFrames(kSettle, lay);
      auto [w1, c1] = timeFrames(kFrames, lay);
      for (Object m : marks) Object::destroy(m);
      for (Object m : Object::roots())
        if (m.name() == "Mark") Object::destroy(m);  // the ones being laid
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
BENCHMARK(BM_MarksCostInTurn)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
