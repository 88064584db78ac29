// Frame cost of a lit, fogged scene drawn by the main camera at 1280x720 and by
// one extra camera into a 256 x 256 texture (the size of a water reflection), with
// each camera's share reported side by side (main_ms, extra_ms per frame).
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace {

using namespace sb;
using namespace sb::render;

// Runs after the render subsystems are added and a GL context is known to exist, since it creates
// materials, a texture and a render target. The local handles go out of scope on return, yet the
// objects stay in the engine's scene until engine::reset().
void buildScene() {
  settings().fog = true;
  settings().fogDensity = 0.02f;
  settings().fogColor = {0.3f, 0.4f, 0.5f, 1};
  settings().skybox = Material::create("Skybox");

  Object sun = Object::create("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.add<Light>().intensity = 0.9f;
  // Bulbs stand at x = -15, -5, 5 and 15. With a range of 8 and a spacing of 10, neighbouring
  // lights overlap, so some surfaces between them are reached by two.
  for (int i = 0; i < 4; ++i) {
    Object bulb = Object::create("Bulb");
    bulb.transform().setPosition({-15.0f + 10 * i, 2, 10});
    auto& l = bulb.add<Light>();
    l.type = LightType::Point;
    l.range = 8;
    l.color = {1, 0.8f, 0.6f};
  }

  Material ground = Material::create("Lit");
  ground.setMainTexture(
      createTexture(64, 64, {0.6f, 0.6f, 0.55f}, {.filter = TextureFilter::Mipmapped}));
  Object floor = Object::create("Floor");
  floor.transform().setLocalScale({6, 1, 6});
  floor.add<MeshRenderer>(Mesh::primitive(PrimitiveShape::Plane), ground);

  const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere,
                                   PrimitiveShape::Cylinder, PrimitiveShape::Ramp};
  // The 100 props span x from -18 to 18 and z from 4 to 40. Each gets its own material, with red
  // and blue rising from 0.3 to 0.93, and (x + z) % 4 gives adjacent props different shapes.
  for (int z = 0; z < 10; ++z)
    for (int x = 0; x < 10; ++x) {
      Material m = Material::create("Lit");
      m.setMainColor({0.3f + 0.07f * x, 0.4f, 0.3f + 0.07f * z});
      Object o = Object::create("Prop");
      o.transform().setPosition({-18.0f + 4 * x, 0.5f, 4.0f + 4 * z});
      o.add<MeshRenderer>(Mesh::primitive(shapes[(x + z) % 4]), m);
    }

  Object smoke = Object::create("Smoke");
  smoke.transform().setPosition({0, 0.5f, 12});
  smoke.transform().setEulerAngles({-80, 0, 0});
  auto& ps = smoke.add<ParticleSystem>();
  // At 60 a second living 3 s, emission levels out near 180 particles. The five warm-up frames
  // cover only 1/12 s, so the count still climbs during the first timed frames.
  ps.emissionRate = 60;
  ps.startLifetime = 3;

  // The benchmark picks out this camera by its exact name; renaming it here alone would book its
  // cost as the extra camera's.
  Object main = Object::create("Main Camera");
  main.setTag("MainCamera");
  main.transform().setPosition({0, 4, -6});
  main.transform().setEulerAngles({15, 0, 0});
  main.add<Camera>().farClip = 200;

  Object extra = Object::create("Extra Camera");
  extra.transform().setPosition({0, 12, 20});
  extra.transform().setEulerAngles({90, 0, 0});
  auto& cam = extra.add<Camera>();
  cam.targetTexture = RenderTexture::create({.width = 256, .height = 256, .depthBits = 16});
  cam.depth = -1;
}

void BM_FrameMainAndExtraCamera(benchmark::State& state) {
  engine::reset();
  engine::setHeadless(true);
  setLogToStderr(false);
  addRenderSubsystems(
      {.headless = true, .width = 1280, .height = 720, .msaa = static_cast<int>(state.range(1))});
  if (!available()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  setTiming(state.range(0) != 0);
  buildScene();
  for (int i = 0; i < 5; ++i) engine::frame(1.0f / 60);  // uploads and shader builds
  double mainMs = 0, extraMs = 0, mainDraws = 0, extraDraws = 0, draws = 0;
  for (auto _ : state) {
    engine::frame(1.0f / 60);
    for (const CameraStats& c : lastFrameStats().cameras) {
      // Any camera not named "Main Camera" falls into the extra totals. Each conditional yields
      // the variable itself, so += adds to the chosen sum.
      bool main = c.name == "Main Camera";
      (main ? mainMs : extraMs) += c.milliseconds;
      (main ? mainDraws : extraDraws) += c.drawCalls;
    }
    draws += lastFrameStats().drawCalls;
  }
  // Called only after the loop, when iterations() is final: 1200 ms summed over 600 frames reports
  // 2.
  auto avg = [&](double v) {
    return benchmark::Counter(v / static_cast<double>(state.iterations()));
  };
  // Without timing the per-camera milliseconds are left out of the report, while the draw counts
  // are given either way.
  if (state.range(0)) {
    state.counters["main_ms"] = avg(mainMs);
    state.counters["extra_ms"] = avg(extraMs);
  }
  state.counters["draws"] = avg(draws);
  state.counters["main_draws"] = avg(mainDraws);
  state.counters["extra_draws"] = avg(extraDraws);
  setTiming(false);
  engine::reset();
}
// First arg 1 waits for the GPU after each camera to split the cost; 0 is the plain
// frame. Second: the screen's samples (4, the game's default; 1, --no-msaa).
BENCHMARK(BM_FrameMainAndExtraCamera)
    ->Args({0, 4})
    ->Args({1, 4})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
