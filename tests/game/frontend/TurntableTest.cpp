// The showroom turntable: ObjectRotate's slow spin, its pause under a resting
// finger, the drag angle and its clamp; CarRotation and cuberotation turning a
// degree a frame whatever the frame rate.
#include <gtest/gtest.h>

#include "ShowroomFixture.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "game/frontend/CarRotation.h"
#include "game/frontend/ObjectRotate.h"
#include "game/frontend/cuberotation.h"

namespace seabed {
namespace {

using sb::input::TouchPhase;

class Turntable : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::freshEngine();
    sb::engine::reset();
    sb::input::setScreenSize({1000, 500});
    sb::engine::addSubsystem(sb::input::makeInputSubsystem());
  }
  void TearDown() override {
    sb::engine::reset();
    testing::engineDone();
  }

  static float yaw(sb::Object o) { return o.transform().eulerAngles().y; }
  static float field(const sb::Component& c, const char* name) {
    return std::stof(c.classInfo().field(name)->text(c));
  }
};

TEST_F(Turntable, ObjectRotateSpinsBySpeedTimesFrameTime) {
  sb::Object car = sb::Object::create("Car");
  car.add<ObjectRotate>().speed = 30;
  sb::engine::frame(1 / 60.f);  // created and started; the first frame turns it too
  const float before = yaw(car);
  for (int i = 0; i < 10; ++i) sb::engine::frame(1 / 60.f);
  EXPECT_NEAR(yaw(car) - before, 5.0f, 1e-3);  // 0.5 degrees a frame
  // Negative speed, through rotateRight: the other way round.
  car.get<ObjectRotate>()->call("rotateRight", {});
  sb::engine::frame(1 / 60.f);
  EXPECT_NEAR(yaw(car) - before, 4.5f, 1e-3);
}

TEST_F(Turntable, ARestingFingerPausesTheSpinAndAMovingOneSetsTheDragAngle) {
  sb::Object car = sb::Object::create("Car");
  auto& rot = car.add<ObjectRotate>();
  rot.speed = 30;
  for (int i = 0; i < 20; ++i) sb::engine::frame(1 / 60.f);
  const float spun = yaw(car);
  ASSERT_GT(spun, 5);

  sb::input::feedTouch(0, TouchPhase::Began, {500, 250});
  sb::engine::frame(1 / 60.f);
  sb::engine::frame(1 / 60.f);  // stationary
  EXPECT_NEAR(yaw(car), spun, 1e-3);

  // 100 px of a 1000 px screen is 1 unit of "Mouse X": -1.75 degrees, set absolutely.
  sb::input::feedTouch(0, TouchPhase::Moved, {600, 250});
  sb::engine::frame(1 / 60.f);
  EXPECT_NEAR(field(rot, "x"), -1.75f, 1e-4);
  EXPECT_NEAR(yaw(car), 360 - 1.75f, 1e-3);
  sb::engine::frame(1 / 60.f);  // resting again: no change
  EXPECT_NEAR(yaw(car), 360 - 1.75f, 1e-3);
}

TEST_F(Turntable, TheHeldMouseDragsLikeAFinger) {
  sb::Object car = sb::Object::create("Car");
  auto& rot = car.add<ObjectRotate>();
  rot.speed = 30;
  sb::input::feedMousePosition({500, 250});
  sb::engine::frame(1 / 60.f);
  sb::input::feedMouseButton(0, true);
  sb::engine::frame(1 / 60.f);
  const float held = yaw(car);
  sb::engine::frame(1 / 60.f);
  EXPECT_NEAR(yaw(car), held, 1e-3);         // held still: no spin
  sb::input::feedMousePosition({300, 250});  // 2 units left: +3.5 degrees
  sb::engine::frame(1 / 60.f);
  EXPECT_NEAR(field(rot, "x"), 3.5f, 1e-4);
  EXPECT_NEAR(yaw(car), 3.5f, 1e-3);
}

TEST_F(Turntable, ADragPastATurnComesBackByOneTurn) {
  sb::Object car = sb::Object::create("Car");
  auto& rot = car.add<ObjectRotate>();
  rot.classInfo().field("x")->set(rot, -1, "359.25");
  sb::input::feedTouch(0, TouchPhase::Began, {500, 250});
  sb::engine::frame(1 / 60.f);
  sb::input::feedTouch(0, TouchPhase::Moved, {500 - 100, 250});  // +1.75: 361
  sb::engine::frame(1 / 60.f);
  EXPECT_NEAR(field(rot, "x"), 1.0f, 1e-3);
  EXPECT_NEAR(yaw(car), 1.0f, 1e-3);
}

struct ClampCase {
  float angle, min, max, want;
};
class ClampXAngle : public ::testing::TestWithParam<ClampCase> {};
TEST_P(ClampXAngle, AddsOrTakesOneTurnThenClamps) {
  const ClampCase& c = GetParam();
  EXPECT_FLOAT_EQ(ObjectRotate::ClampXAngle(c.angle, c.min, c.max), c.want);
}
INSTANTIATE_TEST_SUITE_P(Cases, ClampXAngle,
                         ::testing::Values(ClampCase{361, -360, 360, 1},
                                           ClampCase{-361, -360, 360, -1},
                                           ClampCase{800, -360, 360, 360},  // one turn only
                                           ClampCase{-800, -360, 360, -360},
                                           ClampCase{360, -360, 360, 360},
                                           ClampCase{45, -30, 30, 30}, ClampCase{-45, -30, 30, -30},
                                           ClampCase{10, -30, 30, 10}));

TEST_F(Turntable, CarRotationTurnsADegreeAFrameAtAnyFrameRate) {
  for (float fps : {30.0f, 60.0f}) {
    sb::Object stand = sb::Object::create("Stand");
    stand.add<CarRotation>();
    sb::engine::frame(1 / fps);
    const float before = yaw(stand);
    for (int i = 0; i < static_cast<int>(fps) / 2; ++i) sb::engine::frame(1 / fps);
    // Half a second: 15 degrees at 30 frames a second, 30 at 60.
    EXPECT_NEAR(yaw(stand) - before, fps / 2, 1e-2) << fps;
    sb::Object::destroy(stand);
  }
}

TEST_F(Turntable, RotationsTurnAboutTheWorldAndTheOwnVerticalAxis) {
  // On a tilted parent, CarRotation keeps to the world's vertical axis and
  // cuberotation to its own.
  sb::Object tilted = sb::Object::create("Tilted");
  tilted.transform().setEulerAngles({30, 0, 0});
  sb::Object stand = sb::Object::create("Stand", tilted);
  stand.add<CarRotation>();
  sb::Object cube = sb::Object::create("Cube", tilted);
  cube.add<cuberotation>();
  for (int i = 0; i < 90; ++i) sb::engine::frame(1 / 60.f);
  const sb::Vec3 standUp = stand.transform().up(), cubeUp = cube.transform().up();
  const sb::Vec3 tiltedUp = tilted.transform().up();
  EXPECT_NEAR((cubeUp - tiltedUp).length(), 0, 1e-4);  // spun about its own up: unchanged
  EXPECT_GT((standUp - tiltedUp).length(), 0.1f);      // swung round the world's vertical
  EXPECT_NEAR(standUp.y, tiltedUp.y, 1e-4);
}

}  // namespace
}  // namespace seabed
