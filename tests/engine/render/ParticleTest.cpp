// Particle systems: emission rate, lifetime, start values, seeded repeats and
// billboards that show their colour.
#include <limits>

#include "RenderFixture.h"

namespace sb::render::test {

namespace {

ParticleSystem& makeEmitter(Vec3 pos) {
  Object o = Object::create("Smoke");
  o.transform().setPosition(pos);
  return o.add<ParticleSystem>();
}

std::vector<Vec3> positions(const ParticleSystem& ps) {
  std::vector<Vec3> out;
  for (auto& p : ps.particles()) out.push_back(p.position);
  return out;
}

}  // namespace

TEST_F(RenderTest, EmissionRateBirthsParticlesPerSecondOfGameTime) {
  auto& ps = makeEmitter({0, 0, 0});
  ps.emissionRate = 25;
  ps.startLifetime = 100;
  for (int i = 0; i < 50; ++i) frame();  // 1 s
  EXPECT_NEAR(ps.particleCount(), 25, 1);
  ps.emitting = false;
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_NEAR(ps.particleCount(), 25, 1);  // the live ones go on
  time::setTimeScale(0);
  ps.emitting = true;
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_NEAR(ps.particleCount(), 25, 1);  // frozen time births nothing
  time::setTimeScale(1);
}

// A rate far beyond what a frame can hold fills the system up to its limit in one
// frame and goes on from there, however large (a scene or a scenario may set any).
TEST_F(RenderTest, HugeEmissionRateFillsUpToTheLimitAndNoFurther) {
  auto& ps = makeEmitter({0, 0, 0});
  ps.maxParticles = 40;
  ps.startLifetime = 100;
  for (float rate : {1e30f, std::numeric_limits<float>::infinity()}) {
    ps.clear();
    ps.emissionRate = rate;
    frame();
    EXPECT_EQ(ps.particleCount(), 40) << rate;
    frame();
    EXPECT_EQ(ps.particleCount(), 40) << rate;
  }
  ps.clear();
  ps.emissionRate = 50;  // back to an ordinary rate: one a frame of 0.02 s
  frame();
  frame();
  EXPECT_EQ(ps.particleCount(), 2);
}

TEST_F(RenderTest, ParticlesDieAtTheirLifetimeAndMoveAtTheStartSpeed) {
  auto& ps = makeEmitter({0, 0, 0});
  ps.emitting = false;
  ps.startSpeed = 5;
  ps.coneAngle = 0;
  ps.startLifetime = 0.5f;
  ps.startColor = {0.3f, 0.3f, 0.3f, 0.7f};
  ps.emit(3);
  ASSERT_EQ(ps.particleCount(), 3);
  for (int i = 0; i < 10; ++i) frame();  // 0.2 s
  for (auto& p : ps.particles()) {
    EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);  // straight along forward
    EXPECT_EQ(p.color, Color(0.3f, 0.3f, 0.3f, 0.7f));
  }
  for (int i = 0; i < 16; ++i) frame();  // past 0.5 s
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderTest, ConeSpreadStaysInsideTheAngleAndSeededRunsRepeat) {
  auto run = [&] {
    engine::reset();
    renderer_ = addRenderSubsystems({.headless = true, .width = kWidth, .height = kHeight});
    random::seed(42);
    auto& ps = makeEmitter({0, 0, 0});
    ps.coneAngle = 20;
    ps.emissionRate = 50;
    for (int i = 0; i < 20; ++i) frame();
    for (auto& p : ps.particles()) EXPECT_LE(angle(p.velocity, Vec3::forward()), 20.01f);
    return positions(ps);
  };
  auto a = run(), b = run();
  ASSERT_GT(a.size(), 10u);
  EXPECT_EQ(a, b);
}

TEST_F(RenderTest, ParticlesDrawAsBillboardsInTheirStartColour) {
  makeCamera("Cam", {0, 0, 0}, Color::black());
  auto& ps = makeEmitter({0, 0, 4});
  ps.emitting = false;
  ps.startSpeed = 0;
  ps.startSize = 1;
  ps.startColor = {0, 1, 0, 1};
  Material square = Material::create("Particle");
  square.setFloat("_Soft", 0);  // square, so the centre is full colour
  ps.setSharedMaterial(square);
  ps.emit(1);
  frame();
  EXPECT_TRUE(near(centre(), Color::green()));
  // Seen from the side the quad still faces the camera.
  auto& side = makeCamera("Side", {4, 0, 4}, Color::black(), {0, 270, 0});
  side.depth = 1;
  frame();
  EXPECT_TRUE(near(centre(), Color::green()));
}

}  // namespace sb::render::test
