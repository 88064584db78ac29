// The demo panel's axle buttons, speed and gear, the vehicle switcher and the
// drive badge, and the orbit camera's limits.
#include <gtest/gtest.h>

#include <algorithm>

#include <limits>

#include <cmath>

#include "ModularFixture.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/vehicle/CameraDefault.h"
#include "game/vehicle/Car_Props.h"
#include "game/vehicle/GUIController.h"
#include "game/vehicle/GUIManager.h"

namespace seabed::testing {
namespace {

// Runs the demo panel, the orbit camera, the vehicle switcher and the drive badge by whole frames
// and fed input, or by calling their methods. SetUp adds to the van a tagged main camera that
// orbits it, a canvas with labels and a needle, and a button template. The panel takes its vehicle
// from the camera's target, so changing TargetLookAt is how a test changes vehicle. A frame has to
// run before the axle helpers are used, so that the panel has its vehicle.
class PanelTest : public ModularTest {
 protected:
  void SetUp() override {
    ModularTest::SetUp();
    sb::Object cam = sb::Object::create("Main Camera");
    cam.setTag("MainCamera");
    cam.add<sb::render::Camera>();
    orbit = &cam.add<CameraDefault>();
    orbit->TargetLookAt = car->object();
    orbit->Distance = 5;
    canvas = sb::Object::create("Canvas");
    canvas.add<sb::ui::Canvas>();
    sb::Object prefab = sb::Object::create("Template");
    prefab.add<sb::ui::Button>();
    sb::Object::create("Text", prefab).add<sb::ui::Label>();
    // The template only serves to be copied, so it is switched off and kept outside the canvas,
    // where tests count the buttons.
    prefab.setActive(false);
    gui = &sb::Object::create("Panel").add<GUIController>();
    gui->canvas = canvas;
    gui->transaxleButtonPrefab = prefab;
    for (const char* n : {"Unit", "Speed", "Gear"}) {
      // The first letter of the name picks the panel field that gets the label: U for the unit, S
      // for the speed, otherwise the gear.
      auto& l = sb::Object::create(n, canvas).add<sb::ui::Label>();
      (n[0] == 'U'   ? gui->unitUI
       : n[0] == 'S' ? gui->speedUI
                     : gui->gearUI) = sb::Ref<sb::ui::Label>(l);
    }
    gui->rpmNeedle = sb::Object::create("Needle", canvas);
  }
  void axles(std::vector<bool> motors) {
    car->axleInfos.resize(motors.size());
    for (size_t i = 0; i < motors.size(); ++i) car->axleInfos[i].motor = motors[i];
    // The buttons mirror the axle list, so they have to be rebuilt once its size and motor flags
    // are set.
    gui->InitButtons();
  }
  std::string buttonText(int i) {
    return gui->transaxleButtons[i].getInChildren<sb::ui::Label>(true)->text;
  }
  CameraDefault* orbit = nullptr;
  GUIController* gui = nullptr;
  sb::Object canvas;
};

// A click flips an axle unless that would leave none powered. Axle 2 alone refuses to go passive;
// once axle 1 is powered as well, axle 1 can be switched off again.
TEST_F(PanelTest, TheLastPoweredAxleStaysPowered) {
  sb::engine::frame(0.02f);
  axles({false, true});
  EXPECT_EQ(buttonText(0), "Axle 1 [passive]");
  gui->ToggleAxle(1);
  EXPECT_TRUE(car->axleInfos[1].motor);
  EXPECT_EQ(buttonText(1), "Axle 2 [powered]");
  gui->ToggleAxle(0);
  EXPECT_TRUE(car->axleInfos[0].motor);
  EXPECT_EQ(buttonText(0), "Axle 1 [powered]");
  gui->ToggleAxle(0);
  EXPECT_FALSE(car->axleInfos[0].motor);
  EXPECT_EQ(buttonText(0), "Axle 1 [passive]");
  // With two axles the valid indices are 0 and 1, so 2 must throw and not touch the list.
  EXPECT_THROW(gui->ToggleAxle(2), sb::IndexError);
}

TEST_F(PanelTest, WithThreePoweredAClickMakesOnePassive) {
  sb::engine::frame(0.02f);
  axles({true, true, true});
  gui->ToggleAxle(2);
  EXPECT_FALSE(car->axleInfos[2].motor);
  EXPECT_EQ(buttonText(2), "Axle 3 [passive]");
}

TEST_F(PanelTest, AxleButtonsStandAtTheirPixels) {
  sb::engine::frame(0.02f);
  axles({true, true, false});
  const float h = canvas.get<sb::ui::Canvas>()->screenPixels().y;
  for (int i = 0; i < 3; ++i) {
    auto r = gui->transaxleButtons[i].get<sb::ui::UiRect>();
    ASSERT_TRUE(r);
    // The column stands 100 pixels in, and each further button is 50 lower: h - 200, h - 250, h -
    // 300.
    EXPECT_EQ(*r->screenPosition, (sb::Vec2{100, h - 200 - 50.0f * static_cast<float>(i)}));
  }
}

TEST_F(PanelTest, SpeedInKilometresOrMilesAndGearLabels) {
  sb::engine::frame(0.02f);
  // SetSpeed takes km/h. Three times the car's speed value is what the panel's own frame step
  // passes, hence the factor.
  gui->SetSpeed(10 * 3);
  gui->SetGear(0);
  gui->SetMeter();
  EXPECT_EQ(gui->speedUI->text, "30");
  EXPECT_EQ(gui->unitUI->text, "km/h");
  EXPECT_EQ(gui->gearUI->text, "R");
  gui->isMetric = false;
  // The speed is handed over again because the conversion is made here, while SetMeter writes out
  // the stored value and the unit. 30 km/h is 18.6 mph, shown as 19.
  gui->SetSpeed(10 * 3);
  gui->SetGear(1);
  gui->SetMeter();
  EXPECT_EQ(gui->speedUI->text, "19");
  EXPECT_EQ(gui->unitUI->text, "mph");
  EXPECT_EQ(gui->gearUI->text, "N");
  // Forward gears are labelled one below their index, since 0 and 1 are reverse and neutral.
  gui->SetGear(2);
  gui->SetMeter();
  EXPECT_EQ(gui->gearUI->text, "1");
}

TEST_F(PanelTest, ButtonsAreRebuiltAFrameAfterTheTargetChanges) {
  sb::engine::frame(0.02f);
  ASSERT_EQ(gui->transaxleButtons.size(), 1);
  sb::Object other = sb::Object::create("Lorry");
  auto& c = other.add<CarController>();
  c.setEnabled(false);
  c.axleInfos.resize(3);
  orbit->TargetLookAt = other;
  sb::engine::frame(0.02f);
  // The first frame after the change still has the van's single button; the rebuild comes with the
  // next one.
  EXPECT_EQ(gui->transaxleButtons.size(), 1);
  sb::engine::frame(0.02f);
  EXPECT_EQ(gui->transaxleButtons.size(), 3);
}

TEST_F(PanelTest, TheFrameStepShowsThreeTimesTheSpeedAFrameLate) {
  sb::engine::frame(0.02f);
  car->speed = 10;
  car->transmission.gear = 2;
  sb::engine::frame(0.02f);  // the labels take last frame's values first
  EXPECT_EQ(gui->speedUI->text, "0");
  EXPECT_EQ(gui->gearUI->text, "R");
  sb::engine::frame(0.02f);
  EXPECT_EQ(gui->speedUI->text, "30");
  EXPECT_EQ(gui->gearUI->text, "1");
  gui->isMetric = false;
  sb::engine::frame(0.02f);
  // The unit changes at once but the number is still the one stored in km/h, so for one frame 30
  // stands beside mph.
  EXPECT_EQ(gui->unitUI->text, "mph");
  EXPECT_EQ(gui->speedUI->text, "30");
  sb::engine::frame(0.02f);
  EXPECT_EQ(gui->speedUI->text, "19");
}

TEST_F(PanelTest, TheNeedleSweepsDownFromTwoTwentyFive) {
  // The dial covers 270 degrees over 10000 rpm, falling from 225: 5000 gives 225 - 135 = 90, and
  // 10000 gives -45, the same as 315. The last case leaves the needle at full scale, where the
  // short frame below starts.
  for (auto [rpm, angle] : {std::pair{0.0f, 225.0f}, {5000.0f, 90.0f}, {10000.0f, 315.0f}}) {
    car->engine.currentRpm = rpm;
    sb::engine::frame(0.2f);  // 6 x 0.2 s: the smoothing reaches the engine speed
    const sb::Quat q = gui->rpmNeedle.transform().rotation();
    // Compares the angle between the two rotations, so that -45 and 315 count as equal.
    EXPECT_LT(sb::angle(q, sb::Quat::euler(0, 0, angle)), 0.1f) << rpm;
  }
  car->engine.currentRpm = 0;  // a short frame moves it 6 x 0.02 = 12 % of the way
  sb::engine::frame(0.02f);
  const float r = 10000 * 0.88f;
  // 8800 rpm leaves 270 x 0.12 = 32.4, less 45 is -12.6, plus 360 is 347.4.
  const float expected = (225 + 45) * (1 - r / 10000) - 45 + 360;
  EXPECT_LT(sb::angle(gui->rpmNeedle.transform().rotation(), sb::Quat::euler(0, 0, expected)),
            0.1f);
}

TEST_F(PanelTest, ATargetChangeReplacesTheOldButtonsWithTheNewVehicles) {
  sb::engine::frame(0.02f);
  sb::Object other = sb::Object::create("Lorry");
  auto& lorry = other.add<CarController>();
  lorry.setEnabled(false);
  lorry.axleInfos.resize(3);
  // Two powered axles, so that pressing the last button may make its axle passive; a single one
  // would refuse.
  lorry.axleInfos[1].motor = lorry.axleInfos[2].motor = true;
  orbit->TargetLookAt = other;
  sb::engine::frame(0.02f);
  sb::engine::frame(0.02f);
  int buttons = 0;
  // The canvas also holds the labels and the needle, so only children with a button are counted.
  for (sb::Object c : canvas.children()) buttons += c.get<sb::ui::Button>() ? 1 : 0;
  EXPECT_EQ(buttons, 3);  // the van's button is gone
  EXPECT_EQ(buttonText(0), "Axle 1 [passive]");
  EXPECT_EQ(buttonText(2), "Axle 3 [powered]");
  gui->transaxleButtons[2].get<sb::ui::Button>()->press();  // acts on the lorry
  EXPECT_FALSE(lorry.axleInfos[2].motor);
  EXPECT_TRUE(car->axleInfos[0].motor);
  EXPECT_EQ(buttonText(2), "Axle 3 [passive]");
}

TEST_F(PanelTest, DraggingTurnsTheOrbitUpToItsLimitsAndTheZoomSettles) {
  const float h = sb::input::screenSize().y;
  const float x = sb::input::screenSize().x / 2;
  sb::input::feedMousePosition({x, h - 10});
  sb::engine::frame(0.02f);
  // Drags of nearly a screen height, the button let go between them to return.
  auto drag = [&](float from, float to) {
    // Released for the way back and given a frame of its own, so that moving the pointer to the
    // start does not turn the camera the other way.
    sb::input::feedMouseButton(0, false);
    sb::input::feedMousePosition({x, from});
    sb::engine::frame(0.02f);
    sb::input::feedMouseButton(0, true);
    sb::input::feedMousePosition({x, to});
    sb::engine::frame(0.02f);
  };
  auto height = [&] {
    // One second of frames lets the camera's smoothing die out before its height is read.
    for (int i = 0; i < 50; ++i) sb::engine::frame(0.02f);
    return orbit->object().transform().position().y - car->object().transform().position().y;
  };
  drag(h - 10, 10);  // the pointer down: the camera climbs
  EXPECT_GT(orbit->pitch(), 10);
  EXPECT_LT(orbit->pitch(), 80);
  drag(h - 10, 10);
  // A second drag of the same length would overshoot, so the pitch must stop exactly at the limit.
  EXPECT_EQ(orbit->pitch(), 80);
  // The camera sits 5 m from the target, so at 80 degrees it stands 5 x sin 80 = 4.92 m above it;
  // at -40 it is 3.21 m below.
  EXPECT_NEAR(height(), 5 * std::sin(80 * 3.14159265f / 180), 0.05f);
  // The way from 80 to -40 is 120 degrees, more than one drag covers, so it is repeated until the
  // lower limit must have been met.
  for (int i = 0; i < 3; ++i) drag(10, h - 10);
  EXPECT_EQ(orbit->pitch(), -40);
  EXPECT_NEAR(height(), -5 * std::sin(40 * 3.14159265f / 180), 0.05f);
  sb::input::feedMouseButton(0, false);
  sb::input::feedMouseWheel(1);
  for (int i = 0; i < 15; ++i) sb::engine::frame(0.02f);  // 0.3 s: six smoothing times
  EXPECT_NEAR(orbit->Distance, 4.5f, 0.02f);
}

// The angle is brought into -360 .. 360 by whole turns, then clamped: the same
// as turning it back 360 at a time, and done at once for angles no loop could
// bring back (a float past 2^33 does not change when 360 is taken from it).
TEST_F(PanelTest, ClampAngleTurnsBackByWholeTurnsAtOnce) {
  auto byTurns = [](float a, float lo, float hi) {
    while (a < -360) a += 360;
    while (a > 360) a -= 360;
    return std::clamp(a, lo, hi);
  };
  for (float a : {-1000.5f, -720.0f, -400.0f, -360.0f, -50.0f, 0.0f, 45.25f, 100.0f, 360.0f, 400.0f,
                  720.0f, 1000.5f, 7230.0f})
    for (auto [lo, hi] : {std::pair{-40.0f, 80.0f}, std::pair{-360.0f, 360.0f}})
      EXPECT_EQ(CameraDefault::ClampAngle(a, lo, hi), byTurns(a, lo, hi)) << a;
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float angle, want;
  };
  for (Case c : {Case{8589934592.0f + 1024, 80}, Case{-8589934592.0f, -40}, Case{1e38f, 80},
                 Case{inf, 80}, Case{-inf, -40}, Case{std::nanf(""), 0}})
    EXPECT_EQ(CameraDefault::ClampAngle(c.angle, -40, 80), c.want) << c.angle;
}

TEST_F(PanelTest, OrbitPitchStopsAtItsLimitsAndTheWheelZooms) {
  EXPECT_EQ(CameraDefault::ClampAngle(100, -40, 80), 80);
  EXPECT_EQ(CameraDefault::ClampAngle(-50, -40, 80), -40);
  // A full turn is taken off before the limits apply: 400 becomes 40, which is in range, and not
  // 80.
  EXPECT_EQ(CameraDefault::ClampAngle(400, -40, 80), 40);
  sb::engine::frame(0.02f);
  sb::input::feedMouseWheel(1);  // 0.1 of "Mouse ScrollWheel"
  sb::engine::frame(0.02f);
  // The target moves at once from 5 to 4.5, while Distance only follows it over the next frames.
  EXPECT_NEAR(orbit->zoomTarget(), 4.5f, 1e-4);
}

TEST_F(PanelTest, OrbitWithoutATargetStaysPut) {
  orbit->TargetLookAt = {};
  sb::Object cam = orbit->object();
  cam.transform().setPosition({1, 2, 3});
  for (int i = 0; i < 5; ++i) sb::engine::frame(0.02f);
  // Without a target there is nothing to orbit, so the camera must keep the place it was given by
  // hand.
  EXPECT_EQ(cam.transform().position(), (sb::Vec3{1, 2, 3}));
}

TEST_F(PanelTest, ArrowKeysCycleTheVehiclesBothWays) {
  auto& m = sb::Object::create("Switcher").add<GUIManager>();
  for (const char* n : {"A", "B", "C"}) m.bikes.push_back(sb::Object::create(n));
  sb::engine::frame(0.02f);
  // The first frame alone puts the list in order: all three objects were created active, and just
  // the first stays so.
  EXPECT_TRUE(m.bikes[0].activeSelf());
  EXPECT_FALSE(m.bikes[1].activeSelf() || m.bikes[2].activeSelf());
  auto press = [](const char* key) {
    sb::input::feedKey(key, true);
    sb::engine::frame(0.02f);
    // The release needs its own frame, or the next press of the same key would look like one long
    // hold.
    sb::input::feedKey(key, false);
    sb::engine::frame(0.02f);
  };
  press("left");  // below the first: the last
  EXPECT_EQ(m.current(), 2);
  EXPECT_TRUE(m.bikes[2].activeSelf());
  EXPECT_FALSE(m.bikes[0].activeSelf() || m.bikes[1].activeSelf());
  press("right");  // past the last: the first
  EXPECT_EQ(m.current(), 0);
  EXPECT_TRUE(m.bikes[0].activeSelf());
  EXPECT_FALSE(m.bikes[2].activeSelf());
}

TEST_F(PanelTest, DriveBadgeAdvancesToTheNextType) {
  auto& p = sb::Object::create("Badge").add<Car_Props>();
  p.fwd = sb::Object::create("F");
  p.rwd = sb::Object::create("R");
  p.awd = sb::Object::create("A");
  sb::engine::frame(0.02f);
  EXPECT_TRUE(p.fwd.activeSelf());
  EXPECT_FALSE(p.rwd.activeSelf());
  // Each badge's handler moves on to the following type, front to rear to all, and the frame after
  // it shows the matching object and hides the others.
  p.WheelProps_fwd();
  sb::engine::frame(0.02f);
  EXPECT_TRUE(p.rwd.activeSelf());
  EXPECT_FALSE(p.fwd.activeSelf() || p.awd.activeSelf());
  p.WheelProps_rwd();
  sb::engine::frame(0.02f);
  EXPECT_TRUE(p.awd.activeSelf());
}

}  // namespace
}  // namespace seabed::testing
