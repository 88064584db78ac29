// The chase cameras: SmoothFollow trailing the car "selectedCar" names with
// damped yaw and height; SmoothFollow2 and smoothfollow2 gliding to a point in the
// frame of the car their showroom showed last; what each does without a target,
// and holding still while the game is frozen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/Car_Selection.h"
#include "game/frontend/carselection.h"
#include "game/session/SmoothFollow.h"
#include "game/session/SmoothFollow2.h"
#include "game/session/smoothfollow2City.h"
#include "game/state/Keys.h"
#include "tests/game/frontend/SecondShowroomFixture.h"

namespace seabed {
namespace {

using sb::Object;
using sb::Vec3;

constexpr float kDt = 1 / 60.f;

class ChaseCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::freshEngine();
    Car_Selection::instance.reset();  // a fresh run: no showroom has been seen
    carselection::instance.reset();
    for (int i = 0; i < 5; ++i) {
      Object c = Object::create("Car" + std::to_string(i));
      c.transform().setPosition({10.0f * static_cast<float>(i), 1, 20});
      c.transform().setEulerAngles({0, 90, 0});  // facing +X
      cars.push_back(c);
    }
  }
  void TearDown() override {
    Car_Selection::instance.reset();
    carselection::instance.reset();
    testing::engineDone();
  }

  static void run(int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) sb::engine::frame(dt);
  }
  static void expectNear(Vec3 got, Vec3 want, float tol = 0.05f) {
    EXPECT_LT((got - want).length(), tol) << sb::formatVec3(got) << " vs " << sb::formatVec3(want);
  }
  // The camera looks at p.
  static void expectLooksAt(Object cam, Vec3 p) {
    const Vec3 to = (p - cam.transform().position()).normalized();
    EXPECT_GT(sb::dot(cam.transform().forward(), to), 0.999f);
  }

  SmoothFollow& trailing(float rotationDamping, float heightDamping) {
    Object cam = Object::create("FollowCamera");
    auto& f = cam.add<SmoothFollow>();
    for (Object c : cars) f.cars_follow.push_back(c);
    f.setDamping(rotationDamping, heightDamping);
    return f;
  }
  template <class Follow>
  Follow& gliding(sb::Array<Object> Follow::*targets) {
    Object cam = Object::create("ShowroomCamera");
    cam.transform().setPosition({-3, 2, -4});
    auto& f = cam.add<Follow>();
    for (Object c : cars) (f.*targets).push_back(c);
    return f;
  }
  // A second showroom that showed car `shown` and whose scene is gone.
  static void leftSecondShowroomOn(int shown) {
    Car_Selection& shop = testing::makeSecondShowroom();
    run(1);
    shop.my_car = shown;
    sb::Object::destroy(shop.object());
    run(1);
    ASSERT_TRUE(shop.destroyed());
  }

  std::vector<Object> cars;
};

TEST_F(ChaseCamera, SmoothFollowTrailsTheSelectedCarTenBehindFiveAbove) {
  sb::prefs::setInt(keys::kSelectedCar, 2);
  SmoothFollow& f = trailing(3, 2);
  Object cam = f.object();
  run(1);
  // One frame in, yaw and height have moved only part of the way.
  EXPECT_GT(cam.transform().eulerAngles().y, 1);
  EXPECT_LT(cam.transform().eulerAngles().y, 10);
  EXPECT_LT(cam.transform().position().y, 1);
  run(600);
  // Car 2 stands at (20, 1, 20) facing +X: the camera 10 m behind it, 5 m up.
  expectNear(cam.transform().position(), {10, 6, 20});
  expectLooksAt(cam, cars[2].transform().position());
}

TEST_F(ChaseCamera, SmoothFollowWithoutDampingKeepsItsYawAndHeight) {
  SmoothFollow& f = trailing(0, 0);
  Object cam = f.object();
  cam.transform().setPosition({0, 7, 0});  // yaw 0: looking along +Z
  run(3);
  // Car 0 at (0, 1, 20): 10 m behind along the camera's own yaw, at its own height.
  expectNear(cam.transform().position(), {0, 7, 10}, 1e-3f);
  cars[0].transform().setPosition({5, 3, 40});
  run(1);
  expectNear(cam.transform().position(), {5, 7, 30}, 1e-3f);
  expectLooksAt(cam, {5, 3, 40});
}

TEST_F(ChaseCamera, SmoothFollowWithACarOutsideItsListHasNoTarget) {
  sb::LogCapture log;
  sb::prefs::setInt(keys::kSelectedCar, 7);
  SmoothFollow& f = trailing(3, 2);
  f.object().transform().setPosition({1, 2, 3});
  run(5);
  EXPECT_TRUE(log.contains("SmoothFollow.onStart")) << "the index error is logged";
  EXPECT_EQ(log.count("SmoothFollow.onLateFrame"), 0u);
  expectNear(f.object().transform().position(), {1, 2, 3}, 1e-5f);
}

TEST_F(ChaseCamera, SmoothFollow2GlidesBehindTheCarTheSecondShowroomLeftOn) {
  leftSecondShowroomOn(3);
  auto& f = gliding(&SmoothFollow2::target_cars);
  run(600);
  EXPECT_EQ(f.target, cars[3]);
  // 3 behind and 3 above in the car's own frame; the car faces +X.
  expectNear(f.object().transform().position(), cars[3].transform().transformPoint({0, 3, -3}));
  expectLooksAt(f.object(), cars[3].transform().position());
}

TEST_F(ChaseCamera, SmoothFollow2InFrontWhenNotFollowingBehind) {
  leftSecondShowroomOn(1);
  auto& f = gliding(&SmoothFollow2::target_cars);
  f.followBehind = false;
  f.smoothRotation = false;
  run(600);
  expectNear(f.object().transform().position(), cars[1].transform().transformPoint({0, 3, 3}));
  expectLooksAt(f.object(), cars[1].transform().position());
}

TEST_F(ChaseCamera, WithoutItsShowroomEachFrameEndsWithANullReferenceAndTheCameraStays) {
  sb::LogCapture log;
  auto& second = gliding(&SmoothFollow2::target_cars);
  auto& first = gliding(&smoothfollow2::targetcar);
  run(4);
  EXPECT_EQ(log.count("null reference in SmoothFollow2.onFrame"), 4u);
  EXPECT_EQ(log.count("null reference in smoothfollow2.onFrame"), 4u);
  expectNear(second.object().transform().position(), {-3, 2, -4}, 1e-5f);
  expectNear(first.object().transform().position(), {-3, 2, -4}, 1e-5f);
}

TEST_F(ChaseCamera, smoothfollow2FollowsTheFirstShowroomsLastCar) {
  carselection& shop = testing::makeShowroom();
  run(1);
  shop.mycar = 4;
  sb::Object::destroy(shop.object());
  auto& f = gliding(&smoothfollow2::targetcar);
  run(600);
  EXPECT_EQ(f.target, cars[4]);
  expectNear(f.object().transform().position(), cars[4].transform().transformPoint({0, 3, -3}));
}

TEST_F(ChaseCamera, FrozenTimeHoldsEveryCameraStill) {
  leftSecondShowroomOn(0);
  SmoothFollow& trail = trailing(3, 2);
  auto& glide = gliding(&SmoothFollow2::target_cars);
  run(120);
  const Vec3 trailAt = trail.object().transform().position();
  const Vec3 glideAt = glide.object().transform().position();
  const sb::Quat glideRot = glide.object().transform().rotation();
  sb::time::setTimeScale(0);
  cars[0].transform().setEulerAngles({0, 200, 0});  // wants a new yaw and a new point
  run(30);
  expectNear(trail.object().transform().position(), trailAt, 1e-4f);
  expectNear(glide.object().transform().position(), glideAt, 1e-4f);
  EXPECT_GT(std::fabs(sb::dot(glide.object().transform().rotation(), glideRot)), 0.99999f);
  sb::time::setTimeScale(1);
  run(1);
  EXPECT_GT((trail.object().transform().position() - trailAt).length(), 1e-3f);
}

}  // namespace
}  // namespace seabed
