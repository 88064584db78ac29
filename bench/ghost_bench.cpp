// What a ghost costs: level 0 of "city" under the autopilot at 0.05 s frames,
// undrawn (--no-render), racing the ghost of an earlier clear. Each frame is timed
// whole, and the ghost's own work of that frame (the ghost car's late hook: its
// pose, its wheels and the gap; the recorder's physics-step hook, as many times as
// the frame took steps) is timed again on its own. `share` is the ghost's time
// over the frame's, the figure the README gives (goal: at most 2 %).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/ads/AdSdk.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/scenes/Scenes.h"
#include "game/session/GhostCar.h"
#include "game/session/GhostRecorder.h"
#include "game/vehicle/Autopilot.h"

namespace {

using namespace sb;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 0.05f;

void startGame() {
  engine::reset();
  engine::setHeadless(true);
  setLogToStderr(false);
  random::seed(1);
  prefs::openInMemory();
  prefs::deleteAll();
  engine::addSubsystem(input::makeInputSubsystem());
  render::RenderConfig rc;
  rc.simulateOnly = true;
  render::addRenderSubsystems(rc);
  engine::addSubsystem(audio::makeAudioSubsystem({.headless = true, .mute = true}));
  engine::addSubsystem(physics::makePhysicsSubsystem());
  engine::addSubsystem(ui::makeUiSubsystem());
  engine::addSubsystem(ads::makeAdsSubsystem());
  seabed::game().registerScenes();
}

void loadLevel() {
  time::setTimeScale(1);
  scenes::load("city");
  for (int i = 0; i < 3; ++i) engine::frame(kFrame);
  if (auto a = findFirst<seabed::Autopilot>()) a->engaged = true;
}

// Drives level 0 to its clear once, so that the next start races its ghost.
bool clearOnce() {
  loadLevel();
  for (int i = 0; i < 2000 && time::timeScale() > 0; ++i) engine::frame(kFrame);
  return time::timeScale() == 0;
}

void BM_GhostShareOfUndrawnFrame(benchmark::State& state) {
  startGame();
  if (!clearOnce()) {
    state.SkipWithError("the autopilot did not clear level 0");
    return;
  }
  loadLevel();
  auto car = findFirst<seabed::GhostCar>();
  auto rec = findFirst<seabed::GhostRecorder>();
  if (!car || !rec || !car->racing()) {
    state.SkipWithError("no ghost to race");
    return;
  }
  double frameSeconds = 0, ghostSeconds = 0;
  for (auto _ : state) {
    const float stepsBefore = time::fixedTime();
    auto t0 = Clock::now();
    engine::frame(kFrame);
    auto t1 = Clock::now();
    const int steps =
        static_cast<int>((time::fixedTime() - stepsBefore) / time::fixedDeltaTime() + 0.5f);
    car->onLateFrame();
    for (int i = 0; i < steps; ++i) rec->onPhysicsStep();
    auto t2 = Clock::now();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    ghostSeconds += std::chrono::duration<double>(t2 - t1).count();
    if (time::timeScale() == 0) {  // cleared: race again (not timed)
      state.PauseTiming();
      loadLevel();
      car = findFirst<seabed::GhostCar>();
      rec = findFirst<seabed::GhostRecorder>();
      state.ResumeTiming();
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frameSeconds / n * 1e6;
  state.counters["ghost_us"] = ghostSeconds / n * 1e6;
  state.counters["share"] = frameSeconds > 0 ? ghostSeconds / frameSeconds : 0;
  engine::reset();
}

BENCHMARK(BM_GhostShareOfUndrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

}  // namespace
