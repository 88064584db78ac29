// A frame of "city" at 1280x720 with 1,200 live skid-mark quads ("Mark" objects,
// two strips of 60 m in front of the chase camera) against the same frame with
// none. The marks draw batched, one draw for all of them, and in the chase view
// only: the water's mirror leaves their layer out. Noise on a shared machine is a
// few per cent; compare with
//   --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"
#include "game/scenes/CityScene.h"
#include "game/session/destroyAfter.h"
#include "game/vehicle/skidMarks.h"

namespace {

using namespace sb;

// Lays `count` quads, 0.1 m long, in two strips along the car's path ahead.
void layMarks(Object car, int count) {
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
    Object mark = Object::create("Mark");
    mark.setLayer(wheel->markLayer);
    auto mesh = render::Mesh::create("Mark");
    mesh.setVertices({b, a, c, d});
    mesh.setTriangles({0, 1, 2, 2, 3, 0});
    mesh.recalculateNormals();
    mesh.setUVs({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
    auto& r = mark.add<render::MeshRenderer>(mesh, material);
    r.ownMesh = true;
    r.batched = true;
    mark.add<seabed::destroyAfter>().destroyTime = 1e9f;  // they stay for the run
  }
}

void BM_CityFrameWithMarks(benchmark::State& state) {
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
    return;
  }
  seabed::buildCityScene();
  for (int i = 0; i < 30; ++i) engine::frame(1.0f / 60);  // settled on its wheels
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

}  // namespace
