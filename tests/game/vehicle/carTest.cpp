// The car component on a gameplay rig: camera cycling with C, the missing-main-
// camera line, the steering lock and the steering-wheel model with its shake, the
// hand brake with the back lights, and the wheel models on their colliders.
#include "game/vehicle/car.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/vehicle/CarFixture.h"

namespace seabed::testing {
namespace {

constexpr const char* kNoMainCamera = "please add a camera to the scene with tag 'MainCamera' ";

sb::Color tint(sb::Object light) {
  return light.get<sb::render::Renderer>()->material().color("_TintColor");
}

// ---- Cameras ----

class Cameras : public CarTest {
 protected:
  // The scene's own main camera, made first so it is the one in force, and a
  // third view on the car (a roof camera) after the chase and interior views.
  void SetUp() override {
    CarTest::SetUp();
    mainCamera = sb::Object::create("Main");
    mainCamera.setTag("MainCamera");
    mainCamera.add<sb::render::Camera>();
    makeCar();
    roof = sb::Object::create("Roof", carObject);
    roof.transform().setLocalPosition({0, 3, 0});
    roof.add<sb::render::Camera>();
    theCar().cams = {theCar().cams[0], theCar().cams[1], roof};
    // Hold the car up in the air, still, so nothing but the views change.
    body().useGravity = false;
  }

  std::vector<bool> activeViews() const {
    std::vector<bool> out;
    for (sb::Object o : theCar().cams) out.push_back(o.activeSelf());
    return out;
  }

  sb::Object mainCamera;
  sb::Object roof;
};

TEST_F(Cameras, CreationLeavesOnlyTheStartViewAndHidesTheHands) {
  roof.setActive(true);
  theCar().hands.setActive(true);
  frames(1);
  EXPECT_EQ(activeViews(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(theCar().hands.activeSelf());
  EXPECT_EQ(field("i"), "0");
}

TEST_F(Cameras, EachPressOfCSwitchesToTheNextViewAndWrapsAround) {
  frames(1);
  press("c");
  EXPECT_EQ(field("i"), "1");
  EXPECT_EQ(activeViews(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(theCar().hands.activeSelf());

  press("c");
  EXPECT_EQ(field("i"), "2");
  EXPECT_EQ(activeViews(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(theCar().hands.activeSelf());

  press("c");
  EXPECT_EQ(field("i"), "0");
  EXPECT_EQ(activeViews(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(theCar().hands.activeSelf());
}

TEST_F(Cameras, InTheInteriorViewTheMainCameraRidesWithIt) {
  frames(1);
  press("c");
  // The car moves and turns; the main camera follows the interior view's object
  // every frame, not only on the press.
  carObject.transform().setPositionAndRotation({5, 2, -3}, sb::Quat::euler(0, 90, 0));
  body().setVelocity({0, 0, 0});
  frames(2);
  sb::Transform view = theCar().cams[1].transform();
  EXPECT_LT((mainCamera.transform().position() - view.position()).length(), 1e-3f)
      << mainCamera.transform().position() << " vs " << view.position();
  EXPECT_GT(std::fabs(sb::dot(mainCamera.transform().rotation(), view.rotation())), 0.9999f);

  press("c");  // the roof view: the main camera stays where it was left
  sb::Vec3 left = mainCamera.transform().position();
  carObject.transform().setPosition({20, 2, 0});
  frames(2);
  EXPECT_LT((mainCamera.transform().position() - left).length(), 1e-4f);
}

TEST_F(Cameras, SingleViewIsSwitchedOffAndOnAgain) {
  theCar().cams = {theCar().cams[0]};
  frames(1);
  press("c");
  EXPECT_EQ(field("i"), "0");
  EXPECT_TRUE(theCar().cams[0].activeSelf());
  EXPECT_FALSE(theCar().hands.activeSelf());
}

TEST_F(Cameras, WithoutAMainCameraEveryFrameWritesTheLineAndCIsIgnored) {
  mainCamera.setTag("Untagged");
  for (sb::Object o : theCar().cams) o.setTag("Untagged");
  frames(1);
  sb::LogCapture log;
  sb::input::feedAxis("Vertical", 0.5f);
  sb::input::feedKey("c", true);
  frames(1);
  sb::input::feedKey("c", false);
  frames(2);
  EXPECT_EQ(log.count(kNoMainCamera), 3u);
  EXPECT_TRUE(log.has(kNoMainCamera));  // the trailing blank belongs to it
  EXPECT_EQ(field("i"), "0");
  EXPECT_EQ(activeViews(), (std::vector<bool>{true, false, false}));
  // Only the camera switch stops: the drive still follows the input.
  EXPECT_NEAR(theCar().torque, 500, 1);
}

TEST_F(Cameras, NotControlledIgnoresCAndWritesNothing) {
  mainCamera.setTag("Untagged");
  for (sb::Object o : theCar().cams) o.setTag("Untagged");
  theCar().controlled = false;
  frames(1);
  sb::LogCapture log;
  press("c");
  EXPECT_EQ(log.count(kNoMainCamera), 0u);
  EXPECT_EQ(field("i"), "0");
}

// ---- Steering ----

class Steering : public CarTest {
 protected:
  // A car floating still in the air (no gravity), or cruising at a set speed.
  void SetUp() override {
    CarTest::SetUp();
    makeCar();
    body().useGravity = false;
  }
  void cruise(float kmh, int n) {
    for (int k = 0; k < n; ++k) {
      body().setVelocity(carObject.transform().forward() * (kmh / 3.6f));
      frames(1);
    }
  }
};

TEST_F(Steering, FrontWheelsTakeTheLockForTheSpeedTimesHorizontal) {
  sb::input::feedAxis("Horizontal", -0.5f);
  cruise(0, 3);
  EXPECT_NEAR(theCar().WheelFrontLeft->steerAngle, -16, 1e-3f);
  EXPECT_NEAR(theCar().WheelFrontRight->steerAngle, -16, 1e-3f);
  EXPECT_FLOAT_EQ(theCar().WheelRearLeft->steerAngle, 0);

  sb::input::feedAxis("Horizontal", 1);
  cruise(81, 3);
  EXPECT_NEAR(theCar().WheelFrontLeft->steerAngle, 16.5f, 0.05f);
  cruise(200, 3);
  EXPECT_NEAR(theCar().WheelFrontRight->steerAngle, 1, 1e-3f);
}

TEST_F(Steering, WheelModelApproachesTenTimesTheLockExponentially) {
  frames(1);  // created
  sb::input::feedAxis("Horizontal", 1);
  const float dt = 1 / 60.f;
  std::vector<float> seen;
  for (int k = 0; k < 60; ++k) {
    frames(1, dt);
    seen.push_back(theCar().steerWheelAngle);
  }
  // Target 10 x 32 degrees; each frame closes dt x steerWheelRotateFactor of the gap.
  EXPECT_NEAR(seen[0], 320 * dt, 0.01f);
  EXPECT_NEAR(seen[59], 320 * (1 - std::pow(1 - dt, 60.0f)), 0.05f);
  for (size_t k = 1; k < seen.size(); ++k) EXPECT_GT(seen[k], seen[k - 1]);
}

TEST_F(Steering, WheelModelTurnsAboutItsLocalYFromItsRestPose) {
  sb::Quat rest = theCar().steerWheel.transform().localRotation();
  frames(1);
  sb::input::feedAxis("Horizontal", 1);
  frames(10);
  sb::Quat expected = rest * sb::Quat::euler(0, theCar().steerWheelAngle, 0);
  sb::Quat got = theCar().steerWheel.transform().localRotation();
  EXPECT_GT(std::fabs(sb::dot(got, expected)), 0.99999f);
  EXPECT_GT(theCar().steerWheelAngle, 10);
}

TEST_F(Steering, ShakeIsNothingAtStandstill) {
  cruise(0, 200);
  EXPECT_FLOAT_EQ(number("steerwheelOffset"), 0);
  EXPECT_FLOAT_EQ(theCar().steerWheelAngle, 0);
}

TEST_F(Steering, ShakeAtHundredKmhStaysWithinFortyDegreesAndIsRedrawnEveryFifthToWholeSecond) {
  std::vector<float> offsets;
  float last = 0;
  for (int k = 0; k < 1000; ++k) {  // 20 s
    cruise(100, 1);
    float o = number("steerwheelOffset");
    if (o != last) offsets.push_back(o);
    last = o;
  }
  float widest = 0;
  for (float o : offsets) {
    EXPECT_LE(std::fabs(o), 40.01f);
    widest = std::max(widest, std::fabs(o));
  }
  // One draw every 0.2 .. 1.0 s: 20 to 100 draws in 20 s, spread over the range.
  EXPECT_GE(offsets.size(), 20u);
  EXPECT_LE(offsets.size(), 101u);
  EXPECT_GT(widest, 30);
  // With no steering input the model angle follows the offset alone.
  EXPECT_LE(std::fabs(theCar().steerWheelAngle), 40.01f);
}

// ---- Hand brake and back lights ----

class Brakes : public CarTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    ground();
    makeCar();
    theCar().fourWheelDrive = GetParam();
  }
  std::vector<float> brakeTorques() const {
    const car& c = theCar();
    return {c.WheelFrontLeft->brakeTorque, c.WheelFrontRight->brakeTorque,
            c.WheelRearLeft->brakeTorque, c.WheelRearRight->brakeTorque};
  }
  std::vector<float> motorTorques() const {
    const car& c = theCar();
    return {c.WheelFrontLeft->motorTorque, c.WheelFrontRight->motorTorque,
            c.WheelRearLeft->motorTorque, c.WheelRearRight->motorTorque};
  }
  bool fwd() const { return GetParam(); }
};

TEST_P(Brakes, BackLightsKeepTheMaterialsAlphaUntilTheFirstBrakeStep) {
  for (sb::Object l : theCar().backLights)
    l.get<sb::render::Renderer>()->material().setColor("_TintColor", {1, 0, 0, 0.3f});
  frames(1);  // created, no physics step of the car yet
  EXPECT_FLOAT_EQ(theCar().color.a, 0.3f);
  EXPECT_FLOAT_EQ(tint(theCar().backLights[1]).a, 0.3f);
  frames(1);
  EXPECT_FLOAT_EQ(theCar().color.a, 1);
  for (sb::Object l : theCar().backLights) EXPECT_FLOAT_EQ(tint(l).a, 1);
  EXPECT_FLOAT_EQ(tint(theCar().backLights[0]).r, 1);
}

TEST_P(Brakes, AtRestWithoutInputTheBrakeHoldsAndAnyInputReleasesIt) {
  run(1);
  const float f = fwd() ? 1000.0f : 0.0f;
  EXPECT_TRUE(theCar().braked);
  EXPECT_EQ(brakeTorques(), (std::vector<float>{f, f, 1000, 1000}));
  for (sb::Object l : theCar().backLights) EXPECT_FLOAT_EQ(tint(l).a, 1);

  sb::input::feedAxis("Vertical", -0.2f);
  frames(2);
  EXPECT_FALSE(theCar().braked);
  EXPECT_EQ(brakeTorques(), (std::vector<float>{0, 0, 0, 0}));
  for (sb::Object l : theCar().backLights) EXPECT_FLOAT_EQ(tint(l).a, 0.5f);
  const float t = theCar().torque;
  EXPECT_LT(t, -150);  // reverse from rest: -200 less a little drag
  EXPECT_EQ(motorTorques(), (std::vector<float>{fwd() ? t : 0, fwd() ? t : 0, t, t}));
}

TEST_P(Brakes, JumpBrakesAtSpeedAndCutsTheDriveForTheStep) {
  sb::input::feedAxis("Vertical", 1);
  run(3);
  ASSERT_FALSE(theCar().braked);
  sb::input::feedButton("Jump", true);
  // The step's brake runs after the last frame's drive was set, and the motor
  // torques it clears hold into the simulation.
  frames(1);
  const float f = fwd() ? 1000.0f : 0.0f;
  EXPECT_TRUE(theCar().braked);
  EXPECT_EQ(brakeTorques(), (std::vector<float>{f, f, 1000, 1000}));
  EXPECT_FLOAT_EQ(theCar().color.a, 1);
  float before = forwardSpeed();
  run(1);
  EXPECT_LT(forwardSpeed(), before - 2);
}

INSTANTIATE_TEST_SUITE_P(Drives, Brakes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "four_wheel" : "rear_wheel");
                         });

// ---- Wheels, drag and the controlled switch ----

class CarState : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    ground();
    makeCar();
  }
};

TEST_F(CarState, WheelModelsSitAtTheirCollidersPoses) {
  sb::input::feedAxis("Vertical", 1);
  sb::input::feedAxis("Horizontal", 0.7f);
  run(2);
  const car& c = theCar();
  struct Pair {
    sb::Object model;
    sb::Ref<sb::WheelCollider> collider;
  } pairs[] = {{c.wheelFL, c.WheelFrontLeft},
               {c.wheelFR, c.WheelFrontRight},
               {c.wheelRL, c.WheelRearLeft},
               {c.wheelRR, c.WheelRearRight}};
  for (auto& p : pairs) {
    sb::Vec3 at;
    sb::Quat q;
    p.collider->getWorldPose(at, q);
    EXPECT_LT((p.model.transform().position() - at).length(), 1e-3f) << p.model.name();
    // The hook runs before the step's simulation, so the spin is the step
    // before's; the axle (steer and body pose) is the collider's.
    sb::Vec3 axle = q * sb::Vec3{1, 0, 0};
    EXPECT_GT(sb::dot(p.model.transform().rotation() * sb::Vec3{1, 0, 0}, axle), 0.99999f)
        << p.model.name();
  }
  // The front models are steered, the rear ones not.
  sb::Vec3 fl = c.wheelFL.transform().rotation() * sb::Vec3{1, 0, 0};
  sb::Vec3 rl = c.wheelRL.transform().rotation() * sb::Vec3{1, 0, 0};
  EXPECT_LT(sb::dot(fl, rl), 0.999f);
}

TEST_F(CarState, DragFollowsTheSquareOfTheMeasuredSpeed) {
  sb::input::feedAxis("Vertical", 1);
  run(4);
  float kmh = number("speed");
  EXPECT_GT(kmh, 20);
  EXPECT_NEAR(theCar().Fdrag, 0.2f * kmh * kmh, 1e-2f * kmh * kmh);
  EXPECT_NEAR(theCar().torque, 1000 - theCar().Fdrag, 0.05f * theCar().Fdrag + 1);
}

TEST_F(CarState, ReleasingControlFreezesInputButTheWheelModelsFollowOn) {
  sb::input::feedAxis("Vertical", 1);
  run(3);
  theCar().controlled = false;
  const float torque = theCar().torque;
  const float kmh = number("speed");
  sb::input::feedAxis("Vertical", 0);
  sb::input::feedButton("Jump", true);
  run(1);
  EXPECT_FLOAT_EQ(theCar().torque, torque);
  EXPECT_FLOAT_EQ(number("speed"), kmh);
  EXPECT_FALSE(theCar().braked);
  EXPECT_FLOAT_EQ(theCar().WheelRearLeft->motorTorque, torque);
  sb::Vec3 at;
  sb::Quat q;
  theCar().WheelRearLeft->getWorldPose(at, q);
  EXPECT_LT((theCar().wheelRL.transform().position() - at).length(), 1e-3f);
}

}  // namespace
}  // namespace seabed::testing
