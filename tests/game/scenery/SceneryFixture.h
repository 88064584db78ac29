// A fresh engine with input, physics and a small headless renderer, and builders for
// a water surface with its mirror and underwater switch, and cameras over or under it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/scenery/Underwater.h"
#include "game/scenery/WaterMirrorReflection.h"

namespace seabed::testing {

// Gives the scenery tests a known engine state and the objects they share. SetUp clears the engine
// and the settings that tests change, then adds input, physics and rendering, and TearDown puts
// the shared state back. In between a test builds its scene with camera() and water() and moves
// time on with frame(), by default 0.02 s, so 50 frames make a second. water() leaves what it
// built in the members, for tests to change and inspect.
inline constexpr float kFrame = 0.02f;

// Compares component by component, with the limit included, so a tolerance of 0 asks for exact
// equality. A NaN component fails, since comparisons with it are false.
inline ::testing::AssertionResult nearVec(sb::Vec3 got, sb::Vec3 want, float tol = 1e-4f) {
  if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol &&
      std::fabs(got.z - want.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x << ", "
         << want.y << ", " << want.z << ")";
}

class SceneryTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    sb::engine::reset();
    sb::engine::setHeadless(true);
    sb::setLogToStderr(false);
    sb::random::seed(1);
    sb::render::setInvertCulling(false);
    sb::render::Shader::setGlobalMaximumLOD(0x7fffffff);
    sb::time::setTimeScale(1);
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
    sb::render::addRenderSubsystems({.headless = true, .width = kWidth, .height = kHeight});
  }
  void TearDown() override {
    sb::render::Shader::find("Water").setMaximumLOD(0x7fffffff);
    sb::engine::reset();
    sb::setLogToStderr(true);
  }
  void skipWithoutPixels() {
    if (!sb::render::available()) GTEST_SKIP() << "no headless GL ES 3.0 context here";
  }

  void frame(float dt = kFrame) { sb::engine::frame(dt); }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) frame(dt);
  }

  sb::render::Camera& camera(const std::string& name, sb::Vec3 pos, sb::Vec3 euler = {},
                             bool main = true) {
    sb::Object o = sb::Object::create(name);
    // Underwater adds its effect to a camera with this tag, so pass main = false for a mere second
    // viewer.
    if (main) o.setTag("MainCamera");
    o.transform().setPosition(pos);
    o.transform().setEulerAngles(euler);
    auto& c = o.add<sb::render::Camera>();
    c.clearMode = sb::render::ClearMode::Color;
    c.backgroundColor = sb::Color(0.5f, 0.5f, 0.5f);
    return c;
  }

  // A 200 m water surface at height h on layer 4 with its mirror and switch, the
  // underwater root `Stuff` (hidden, with a child) and the bubbles' material.
  sb::Object water(float h = 0) {
    namespace render = sb::render;
    sb::Object w = sb::Object::create("Water");
    w.transform().setPosition({0, h, 0});
    // The mirror's cameras leave this layer out, which keeps the water out of its own reflection.
    w.setLayer(WaterMirrorReflection::kWaterLayer);
    waterMat = render::Material::create("Water", "Test water");
    waterMat.setColor("_Color", sb::Color(0, 0.6f, 0));
    waterMat.setFloat("_ReflectionStrength", 1);
    render::Mesh grid = render::Mesh::create("Test water grid");
    grid.setVertices({{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}});
    grid.setUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    grid.setTriangles({0, 1, 2, 0, 2, 3});
    auto& r = w.add<render::MeshRenderer>(grid, waterMat);
    r.ownMesh = true;
    // Tests look at the surface from below as well as from above.
    waterMat.setTwoSided(true);
    mirror = &w.add<WaterMirrorReflection>();
    under = &w.add<Underwater>();
    stuff = sb::Object::create("Stuff");
    sb::Object::create("Rock", stuff);
    stuff.setActive(false);
    under->underwaterStuff = stuff;
    bubbles = render::Material::create("Bubbles", "Test bubbles");
    under->waterBubblesMat = bubbles;
    under->envFogColor = sb::Color(0.7f, 0.8f, 0.9f, 1);
    sb::render::settings().fog = true;
    return w;
  }

  // Null until water() has run. Both point at components of the water object and are good for as
  // long as it lives.
  WaterMirrorReflection* mirror = nullptr;
  Underwater* under = nullptr;
  sb::Object stuff;
  sb::render::Material waterMat;
  sb::render::Material bubbles;
};

}  // namespace seabed::testing
