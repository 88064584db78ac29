// Picking the vehicle to drive: two small vehicles side by side on a ground, the
// orbit camera on the main camera looking at the left one, and the pointer and
// mouse buttons fed through the engine's input as the window would.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/vehicle/CameraDefault.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/VehicleChanger.h"
#include "tests/support/EngineFixture.h"

namespace seabed::testing {
namespace {

class VehicleChangerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sb::testing::freshEngine();
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
    sb::engine::addSubsystem(sb::physics::makePhysicsSubsystem());
    sb::Object g = sb::Object::create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.add<sb::BoxCollider>().size = {200, 1, 200};
    sb::Object post = sb::Object::create("Post");  // in the way, but no vehicle
    post.transform().setPosition({0, 1, 2});
    post.add<sb::BoxCollider>().size = {0.5f, 2, 0.5f};
    left = vehicle("Left", {-3, 0, 0});
    right = vehicle("Right", {3, 0, 0});
    sb::Object cam = sb::Object::create("Main Camera");
    cam.setTag("MainCamera");
    cam.add<sb::render::Camera>();
    orbit = &cam.add<CameraDefault>();
    orbit->Distance = 10;
    orbit->TargetLookAt = left;
    sb::Object::create("Changer").add<VehicleChanger>();
    frames(50);  // settle on the springs; the camera glides behind the left one
  }
  void TearDown() override { sb::testing::endEngine(); }
  // A box on one driven axle with an engine sound on itself and a second sound on
  // a child, as the turbo truck has.
  static sb::Object vehicle(const char* name, sb::Vec3 at) {
    sb::Object o = sb::Object::create(name);
    o.setTag(kTagVehicle);
    o.transform().setPosition(at);
    o.add<sb::Rigidbody>().mass = 800;
    auto& hull = o.add<sb::BoxCollider>();
    hull.center = {0, 0.8f, 0};
    hull.size = {1.8f, 0.6f, 3.6f};
    auto& car = o.add<CarController>();
    car.axleInfos.resize(1);
    car.axleInfos[0].motor = true;
    for (float x : {-0.8f, 0.8f}) {
      sb::Object w = sb::Object::create("Wheel", o);
      w.transform().setLocalPosition({x, 0.6f, 0});
      auto& c = w.add<sb::WheelCollider>();
      c.radius = 0.35f;
      WheelInfo& info = x < 0 ? car.axleInfos[0].leftWheel : car.axleInfos[0].rightWheel;
      info.collider = sb::Ref<sb::WheelCollider>(c);
      info.visual = sb::Object::create("Model", o);
    }
    o.add<sb::audio::AudioSource>();
    sb::Object::create("Whine", o).add<sb::audio::AudioSource>();
    return o;
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) sb::engine::frame(0.02f);
  }
  // The pixel of the main camera's image where a world point shows.
  static sb::Vec2 pixelOf(sb::Vec3 p) {
    const sb::Vec3 s = sb::render::Camera::main()->worldToScreenPoint(p);
    return {s.x, s.y};
  }
  // A click of one mouse button at a pixel: down for a frame, then up.
  static void click(int button, sb::Vec2 pixel) {
    sb::input::feedMousePosition(pixel);
    sb::input::feedMouseButton(button, true);
    frames(1);
    sb::input::feedMouseButton(button, false);
    frames(1);
  }
  static sb::Vec2 hullPixel(sb::Object v) {
    return pixelOf(v.transform().position() + sb::Vec3{0, 0.8f, 0});
  }
  // Runs and is heard, or is switched off and muted, with all of its sounds.
  static void expectChosen(sb::Object v, bool chosen) {
    EXPECT_EQ(v.get<CarController>()->enabled(), chosen) << v.name();
    for (auto& s : v.getAllInChildren<sb::audio::AudioSource>(true))
      EXPECT_EQ(s->mute(), !chosen) << s->object().name() << " of " << v.name();
  }
  sb::Object left, right;
  CameraDefault* orbit = nullptr;
};

TEST_F(VehicleChangerTest, OnlyTheTargetRunsAndIsHeard) {
  expectChosen(left, true);
  expectChosen(right, false);
}

class VehicleChangerButtonTest : public VehicleChangerTest,
                                 public ::testing::WithParamInterface<int> {};

// The right and the middle button pick as they go down (a left tap picks too:
// the yard's tap scenario plays it through the whole scene).
TEST_P(VehicleChangerButtonTest, AClickOnAVehiclePicksItWithTheRightOrMiddleButton) {
  const int button = GetParam();
  const bool picks = button >= 0;
  click(button, hullPixel(right));
  EXPECT_EQ(orbit->TargetLookAt == right, picks);
  expectChosen(right, picks);
  expectChosen(left, !picks);

  // The chosen one drives; the other one reads no input at all.
  sb::input::feedAxis("Vertical", 1);
  frames(5);
  sb::Object driven = picks ? right : left;
  sb::Object parked = picks ? left : right;
  EXPECT_GT(driven.get<CarController>()->inputs.yAxis, 0);
  EXPECT_EQ(parked.get<CarController>()->inputs.yAxis, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, VehicleChangerButtonTest, ::testing::Values(1, 2));

TEST_F(VehicleChangerTest, AClickBesideTheVehiclesChangesNothing) {
  const sb::Vec2 sky{sb::input::screenSize().x / 2, sb::input::screenSize().y - 5};
  const sb::Vec2 ground = pixelOf({0, 0, 8});
  const sb::Vec2 post = pixelOf({0, 1.5f, 2});
  for (sb::Vec2 pixel : {sky, ground, post}) {
    click(1, pixel);
    EXPECT_EQ(orbit->TargetLookAt, left) << pixel.x << " " << pixel.y;
    expectChosen(left, true);
    expectChosen(right, false);
  }
}

TEST_F(VehicleChangerTest, PickingBackAndForthSwapsThemAndTheCameraFollows) {
  click(1, hullPixel(right));
  frames(50);  // a second for the camera to glide behind the new target
  const sb::Vec3 cam = sb::render::Camera::main()->object().transform().position();
  const float d = (cam - right.transform().position()).length();
  EXPECT_NEAR(d, orbit->Distance, 0.5f);
  click(2, hullPixel(left));
  EXPECT_EQ(orbit->TargetLookAt, left);
  expectChosen(left, true);
  expectChosen(right, false);
}

}  // namespace
}  // namespace seabed::testing
