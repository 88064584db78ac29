// Level 0 of "city" under the autopilot at 0.05 s frames, three ways in one run:
// the whole game drawn at 1280x720 (software rendering), the whole game without
// drawing (--no-render), and the bare physics of the same course and car (only
// the physics subsystem's steps, the car rolling on its own). Each reports
// `realtime`: game seconds simulated per wall second. Run it on one core
// (taskset -c 2 ./bench_level_bench) so the software renderer's threads count.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ads/AdSdk.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/scenes/Scenes.h"
#include "game/vehicle/Autopilot.h"

namespace {

using namespace sb;

constexpr float kFrame = 0.05f;

// The game's subsystems as a headless run has them, the store in memory and
// level 0 of "city" built.
void startGame(bool draw) {
  engine::reset();
  engine::setHeadless(true);
  setLogToStderr(false);
  random::seed(1);
  prefs::openInMemory();
  prefs::deleteAll();
  engine::addSubsystem(input::makeInputSubsystem());
  render::RenderConfig rc;
  rc.width = 1280;
  rc.height = 720;
  rc.simulateOnly = !draw;
  render::addRenderSubsystems(rc);
  engine::addSubsystem(audio::makeAudioSubsystem({.headless = true, .mute = true}));
  engine::addSubsystem(physics::makePhysicsSubsystem());
  engine::addSubsystem(ui::makeUiSubsystem());
  engine::addSubsystem(ads::makeAdsSubsystem());
  seabed::game().registerScenes();
}

void loadLevel() {
  scenes::load("city");
  for (int i = 0; i < 3; ++i) engine::frame(kFrame);
  if (auto a = findFirst<seabed::Autopilot>()) a->engaged = true;
}

void reportRate(benchmark::State& state, double gameSeconds) {
  state.counters["realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

// The whole game, frame by frame; the level starts again once cleared (not timed).
void runLevel(benchmark::State& state, bool draw) {
  startGame(draw);
  if (draw && !render::available()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  loadLevel();
  double game = 0;
  for (auto _ : state) {
    engine::frame(kFrame);
    game += kFrame;
    if (time::timeScale() == 0) {
      state.PauseTiming();
      time::setTimeScale(1);
      loadLevel();
      state.ResumeTiming();
    }
  }
  reportRate(state, game);
  engine::reset();
}

void BM_LevelDrawn(benchmark::State& state) {
  runLevel(state, true);
}
void BM_LevelNoRender(benchmark::State& state) {
  runLevel(state, false);
}

// Only the simulation of the same bodies: the physics subsystem's steps, with the
// car's rear wheels pulling so that it keeps moving.
void BM_LevelBarePhysics(benchmark::State& state) {
  startGame(false);
  loadLevel();
  std::shared_ptr<Subsystem> physics;
  for (auto& s : subsystemList())
    if (std::string(s->name()) == "physics") physics = s;
  Object car = Object::findWithTag("Car");
  auto pull = [&] {
    for (auto& w : car.getAllInChildren<WheelCollider>()) w->motorTorque = 300;
    if (auto b = car.get<Rigidbody>()) b->wakeUp();
  };
  if (!physics || !car) {
    state.SkipWithError("no physics or no car");
    return;
  }
  pull();
  double game = 0;
  int steps = 0;
  for (auto _ : state) {
    physics->physicsStep(time::fixedDeltaTime());
    game += time::fixedDeltaTime();
    if (++steps % 200 == 0) {  // off the road after a while: back to the start
      state.PauseTiming();
      loadLevel();
      if (auto a = findFirst<seabed::Autopilot>()) a->engaged = false;
      car = Object::findWithTag("Car");
      pull();
      state.ResumeTiming();
    }
  }
  reportRate(state, game);
  engine::reset();
}

BENCHMARK(BM_LevelDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);
BENCHMARK(BM_LevelNoRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);
BENCHMARK(BM_LevelBarePhysics)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
