// Dynamic resolution in a drawn level: level 0 of "searun" at 1280x720 (4x
// multisampled, as the game draws), the autopilot driving until the chase view is
// under water, then held there (time frozen, so every frame draws the same
// scene). The frames are timed on the wall clock, as the renderer times them.
//   BM_SeaRunUnderWater/0: the target off, every frame at full scale;
//   BM_SeaRunUnderWater/30: holding 30 fps: after 300 frames to settle, the fps of
//     the next 150 and the scale it settled at.
//   BM_SmallScreen/N: the same at 320x180 holding N fps, each run started at the
//     floor: where the machine draws fast enough, the scale comes back to 1.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "game/scenery/Underwater.h"
#include "game/scenes/SeaRunScene.h"
#include "game/vehicle/Autopilot.h"

namespace {

using namespace sb;

// "searun" with its chase view under water; false without a GL context or when
// the car never got there.
bool underWater(benchmark::State& state, int w, int h) {
  engine::reset();
  engine::setHeadless(true);
  setLogToStderr(false);
  prefs::openInMemory();
  engine::addSubsystem(input::makeInputSubsystem());
  engine::addSubsystem(physics::makePhysicsSubsystem());
  engine::addSubsystem(anim::makeAnimSubsystem());
  render::addRenderSubsystems({.headless = true, .width = w, .height = h, .msaa = 4});
  if (!render::available()) {
    state.SkipWithError("no headless GL context");
    return false;
  }
  time::setTimeScale(1);
  seabed::buildSeaRunScene();
  engine::frame(1.0f / 60);
  Object::find("Autopilot").get<seabed::Autopilot>()->engaged = true;
  auto sea = Object::find("level0/SeaSurface").get<seabed::Underwater>();
  for (int i = 0; i < 600 && sea && !sea->isUnder(); ++i) engine::frame(0.05f);
  if (!sea || !sea->isUnder()) {
    state.SkipWithError("the chase view never went under water");
    return false;
  }
  for (int i = 0; i < 10; ++i) engine::frame(0.05f);  // well under the surface
  time::setTimeScale(0);
  return true;
}

double framesPerSecond(int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine::frame(1.0f / 60);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return frames / s;
}

void run(benchmark::State& state, int w, int h) {
  if (!underWater(state, w, h)) return;
  const auto target = static_cast<float>(state.range(0));
  double fps = 0;
  for (auto _ : state) {
    // From the floor, so that where the machine is fast enough the scale is seen
    // to come back to 1.
    render::setRenderScale(0.5f);
    render::setDynamicResolution({.targetFps = target});
    framesPerSecond(300);  // settles
    fps = framesPerSecond(150);
    state.SetIterationTime(150 / fps);
  }
  state.counters["fps"] = fps;
  state.counters["scale"] = render::renderScale();
  state.counters["draws"] = render::lastFrameStats().allDrawCalls();
  engine::reset();
  time::setTimeScale(1);
}

void BM_SeaRunUnderWater(benchmark::State& state) {
  run(state, 1280, 720);
}
BENCHMARK(BM_SeaRunUnderWater)
    ->Arg(0)
    ->Arg(30)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SmallScreen(benchmark::State& state) {
  run(state, 320, 180);
}
BENCHMARK(BM_SmallScreen)
    ->Arg(30)
    ->Arg(10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
