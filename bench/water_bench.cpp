// The sea's cost in a gameplay frame at 1280x720: level 0 of "city" with its live
// water, underwater scenery and clouds, seen by a main camera over the water and
// under it. Reported side by side in one run (per frame, the GPU waited for after
// each camera):
//   BM_AboveWater: main_ms (the main pass alone), reflection_ms (the mirror's pass
//     into its 256x256 texture) and their ratio;
//   BM_UnderWater: main_ms (the main pass under water, with its fog and scenery),
//     effect_ms (a camera that draws nothing and runs the underwater effect over a
//     1280x720 image: the two passes plus the copy of the image it starts from) and
//     their ratio.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "game/scenery/UnderwaterEffect.h"
#include "game/scenes/Courses.h"
#include "game/scenes/SeaScenery.h"
#include "game/vehicle/CarRig.h"

namespace {

using namespace sb;
using namespace sb::render;

constexpr int kW = 1280, kH = 720;

bool setUp() {
  engine::reset();
  engine::setHeadless(true);
  setLogToStderr(false);
  random::seed(1);
  addRenderSubsystems({.headless = true, .width = kW, .height = kH});
  if (!available()) return false;
  settings().fog = true;
  settings().fogColor = {0.78f, 0.86f, 0.93f, 1};
  settings().fogDensity = 0.0035f;
  settings().skybox = Material::create("Skybox");
  Object::create("Sun").add<Light>().intensity = 1.1f;
  seabed::courses::Course c = seabed::courses::buildLevel(seabed::courses::kCitySet, 0);
  Object car = seabed::buildGameplayCar(seabed::firstSetCar(0), "Car0");
  Object start = c.root.findChild("startingpoint0");
  car.transform().setPositionAndRotation(start.transform().position(),
                                         start.transform().rotation());
  for (auto& cam : car.getAllInChildren<Camera>(true)) cam->setEnabled(false);
  seabed::sea::addSeaLife({c.root}, {}, seabed::courses::kCitySet);
  return true;
}

Camera& mainCamera(Vec3 pos, Vec3 euler) {
  Object o = Object::create("Main Camera");
  o.setTag("MainCamera");
  o.transform().setPosition(pos);
  o.transform().setEulerAngles(euler);
  auto& cam = o.add<Camera>();
  cam.farClip = 1000;
  return cam;
}

double perFrame(benchmark::State& s, double v) {
  return v / static_cast<double>(s.iterations());
}

void BM_AboveWater(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no headless GL context");
  mainCamera({12, 6, 30}, {14, 10, 0});
  setTiming(true);
  for (int i = 0; i < 5; ++i) engine::frame(1.0f / 60);
  double mainMs = 0, reflMs = 0, draws = 0;
  for (auto _ : state) {
    engine::frame(1.0f / 60);
    for (const CameraStats& c : lastFrameStats().cameras) {
      (c.name == "Main Camera" ? mainMs : reflMs) += c.milliseconds;
      if (c.name == "Main Camera") draws += c.drawCalls;
    }
  }
  state.counters["main_draws"] = perFrame(state, draws);
  mainMs -= reflMs;  // the reflection renders inside the main camera's drawing
  state.counters["main_ms"] = perFrame(state, mainMs);
  state.counters["reflection_ms"] = perFrame(state, reflMs);
  state.counters["ratio"] = reflMs / mainMs;
  setTiming(false);
  engine::reset();
}
BENCHMARK(BM_AboveWater)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_UnderWater(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no headless GL context");
  mainCamera({12, -7, 70}, {4, 10, 0});
  Object fx = Object::create("Effect Camera");
  auto& cam = fx.add<Camera>();
  cam.cullingMask = 0;
  cam.clearMode = ClearMode::Color;  // nothing to copy in: only the effect's passes
  cam.depth = 10;
  cam.targetTexture = RenderTexture::create({.width = kW, .height = kH, .depthBits = 0});
  fx.add<seabed::UnderwaterEffect>().m_UnderwaterShader =
      Shader::find(seabed::UnderwaterEffect::kDefaultShader);
  setTiming(true);
  for (int i = 0; i < 5; ++i) engine::frame(1.0f / 60);
  double mainMs = 0, fxMs = 0, reflMs = 0, draws = 0;
  for (auto _ : state) {
    engine::frame(1.0f / 60);
    for (const CameraStats& c : lastFrameStats().cameras) {
      (c.name == "Main Camera"     ? mainMs
       : c.name == "Effect Camera" ? fxMs
                                   : reflMs) += c.milliseconds;
      if (c.name == "Main Camera") draws += c.drawCalls;
    }
  }
  state.counters["main_draws"] = perFrame(state, draws);
  mainMs -= reflMs;
  state.counters["main_ms"] = perFrame(state, mainMs);
  state.counters["effect_ms"] = perFrame(state, fxMs);
  state.counters["ratio"] = fxMs / mainMs;
  setTiming(false);
  engine::reset();
}
BENCHMARK(BM_UnderWater)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
