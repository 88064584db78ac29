// A headless renderer for each test, and helpers to build small scenes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace sb::render::test {

// Channels within tol of each other (0..1 units; 2/255 by default).
inline ::testing::AssertionResult near(Color got, Color want, float tol = 2.5f / 255) {
  // Alpha is not compared, so a pixel that differs only in alpha still passes.
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r << ", "
         << want.g << ", " << want.b << ")";
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  // Tests have pixel rows worked out from this height: a GUI box 50 high at the top starts at row
  // 120 - 50 = 70 from the bottom.
  static constexpr int kHeight = 120;

  void SetUp() override {
    engine::reset();
    engine::setHeadless(true);
    setLogToStderr(false);
    setInvertCulling(false);
    Shader::setGlobalMaximumLOD(0x7fffffff);
    renderer_ = addRenderSubsystems({.headless = true, .width = kWidth, .height = kHeight});
    if (!available())
      GTEST_SKIP() << "no headless GL ES 3.0 context (EGL surfaceless on Mesa) on this machine";
  }
  void TearDown() override {
    engine::reset();
    setLogToStderr(true);
  }

  // Fixed step: 50 calls make 1 s of game time at time scale 1.
  void frame() { engine::frame(0.02f); }

  // A camera at pos looking along +Z (or turned by euler), clearing to bg.
  Camera& makeCamera(const std::string& name, Vec3 pos, Color bg, Vec3 euler = {}) {
    Object o = Object::create(name);
    o.transform().setPosition(pos);
    o.transform().setEulerAngles(euler);
    auto& cam = o.add<Camera>();
    cam.clearMode = ClearMode::Color;
    cam.backgroundColor = bg;
    return cam;
  }

  MeshRenderer& makeShape(const std::string& name, PrimitiveShape shape, Vec3 pos, Material mat) {
    Object o = Object::create(name);
    o.transform().setPosition(pos);
    return o.add<MeshRenderer>(Mesh::primitive(shape), mat);
  }

  Material unlit(Color c) {
    Material m = Material::create("Unlit");
    m.setMainColor(c);
    return m;
  }

  // Pixel (80, 60), just right of and above the exact middle, since both sizes are even.
  Color centre() { return readPixel(kWidth / 2, kHeight / 2); }

  std::shared_ptr<Subsystem> renderer_;
};

}  // namespace sb::render::test
