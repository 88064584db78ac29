/*
 * Drives a dashboard and a column of axle buttons from the vehicle the main camera orbits. onFrame
 * compares the last two targets, rebuilds the buttons when they differ, fetches the new target
 * and, if that has a controller, passes its readings to the Set methods. SetMeter runs first and
 * writes the texts that SetSpeed and SetGear stored a frame earlier. ToggleAxle relies on
 * transaxleButtons and the car's axleInfos sharing one index.
 */
#include "game/vehicle/GUIController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "game/vehicle/CameraDefault.h"
#include "game/vehicle/CarController.h"

namespace seabed {

namespace {

// The orbit camera's target, or none.
sb::Object cameraTarget() {
  auto cam = sb::render::Camera::main();
  if (!cam) return {};
  auto orbit = cam.object().get<CameraDefault>();
  return orbit ? orbit->TargetLookAt : sb::Object{};
}

}  // namespace

SB_REFLECT(GUIController) {
  r.field("vehicle", &GUIController::vehicle)
      .field("oldVehicle", &GUIController::oldVehicle)
      .field("rpmNeedle", &GUIController::rpmNeedle)
      .field("unitUI", &GUIController::unitUI)
      .field("speedUI", &GUIController::speedUI)
      .field("gearUI", &GUIController::gearUI)
      .field("maxRpm", &GUIController::maxRpm)
      .field("maxRpmAngle", &GUIController::maxRpmAngle)
      .field("zeroRpmAngle", &GUIController::zeroRpmAngle)
      .field("isMetric", &GUIController::isMetric)
      .field("speed", &GUIController::speed)
      .field("gear", &GUIController::gear)
      .field("gearText", &GUIController::gearText)
      .field("rpm", &GUIController::rpm)
      .field("targetRpm", &GUIController::targetRpm)
      .field("transaxleButtonPrefab", &GUIController::transaxleButtonPrefab)
      .field("canvas", &GUIController::canvas)
      .field("transaxleButtons", &GUIController::transaxleButtons)
      .field("gears", &GUIController::gears);
  r.op("InitButtons", &GUIController::InitButtons)
      .op("ToggleAxle", &GUIController::ToggleAxle)
      .op("ToggleAbs", &GUIController::ToggleAbs)
      .op("ToggleAwd", &GUIController::ToggleAwd)
      .op("SetMeter", &GUIController::SetMeter)
      .op("SetGear", &GUIController::SetGear)
      .op("levelReset", &GUIController::levelReset);
}

// Index 0 is reverse and 1 is neutral, so forward gear k sits at index k + 1 and the last entry,
// "20", at 21.
GUIController::GUIController() {
  gears = {"R", "N"};
  for (int i = 1; i <= 20; ++i) gears.push_back(std::to_string(i));
}

CarController& GUIController::controller() const {
  return vehicle.get<CarController>().get();
}

void GUIController::onStart() {
  vehicle = cameraTarget();
  InitButtons();
}

void GUIController::onFrame() {
  // oldVehicle starts empty, so a target found in onStart has its buttons built a second time on
  // the first frame; InitButtons clears the first set.
  if (oldVehicle != vehicle) InitButtons();
  oldVehicle = vehicle;
  vehicle = cameraTarget();
  // Nothing to show until the camera looks at a vehicle with a controller.
  if (!vehicle.alive() || !vehicle.get<CarController>()) return;
  SetMeter();
  SetSpeed(controller().speed * 3);
  SetGear(controller().transmission.gear);
}

std::string GUIController::axleLabel(int nr, bool powered) {
  return "Axle " + std::to_string(nr + 1) + (powered ? " [powered]" : " [passive]");
}

void GUIController::InitButtons() {
  // The old buttons go before the check for a vehicle, so losing the target also clears the
  // column.
  for (sb::Object b : transaxleButtons) sb::Object::destroy(b);
  transaxleButtons.clear();
  if (!vehicle.alive() || !vehicle.get<CarController>()) return;
  const auto& axles = controller().axleInfos;
  transaxleButtons.resize(static_cast<int>(axles.size()));
  auto c = canvas.get<sb::ui::Canvas>();
  const float height = c ? c->screenPixels().y : sb::input::screenSize().y;
  for (int i = 0; i < static_cast<int>(axles.size()); ++i) {
    sb::Object b = sb::Object::instantiate(transaxleButtonPrefab);
    b.setParent(canvas, true);
    b.setName("Axle" + std::to_string(i + 1));
    b.setActive(true);
    transaxleButtons[i] = b;
    auto rect = b.get<sb::ui::UiRect>();
    if (!rect) rect = sb::Ref<sb::ui::UiRect>(b.add<sb::ui::UiRect>());
    // Each axle sits 50 lower in y than the one before: on a 720 high canvas axles 0, 1 and 2 land
    // at 520, 470 and 420.
    rect->screenPosition = sb::Vec2{100, height - 200 - 50 * static_cast<float>(i)};
    // The operation is given by string, so it must match the name registered for ToggleAxle, and i
    // comes back as its nr.
    b.get<sb::ui::Button>()->addCall(*this, "ToggleAxle", i);
    if (auto label = b.getInChildren<sb::ui::Label>(true))
      label->text = axleLabel(i, axles[static_cast<size_t>(i)].motor);
  }
}

void GUIController::ToggleAxle(int nr) {
  auto& axles = controller().axleInfos;
  if (nr < 0 || nr >= static_cast<int>(axles.size()))
    throw sb::IndexError("axle " + std::to_string(nr) + " of " + std::to_string(axles.size()));
  // Counted before the change. With one powered axle, choosing it leaves it on and choosing
  // another turns that on too; from two upwards the chosen axle simply flips.
  const auto powered = std::count_if(axles.begin(), axles.end(), [](auto& a) { return a.motor; });
  AxleInfo& axle = axles[static_cast<size_t>(nr)];
  const bool was = axle.motor;
  axle.motor = powered < 2 ? true : !was;
  if (auto label = transaxleButtons[nr].getInChildren<sb::ui::Label>(true))
    label->text = axleLabel(nr, !(powered > 1 && was));
}

void GUIController::ToggleAbs(int) {
  controller().abs = !controller().abs;
}

void GUIController::ToggleAwd(int) {
  controller().awd = !controller().awd;
}

void GUIController::SetMeter() {
  unitUI->text = isMetric ? "km/h" : "mph";
  gearUI->text = gearText;
  speedUI->text = std::to_string(speed);
  const float current = controller().engine.currentRpm;
  targetRpm = current;
  // The needle closes a share of the gap each frame: 12 % at 0.02 s. The clamp stops a frame
  // longer than 1/6 s from overshooting.
  rpm += (current - rpm) * sb::clamp01(6 * sb::time::deltaTime());
  const float span = 360 - maxRpmAngle;
  const float r = rpm / maxRpm;
  // The needle falls from zeroRpmAngle through 0 and on to maxRpmAngle. With the defaults span is
  // 45, so r = 0 gives 225, r = 0.5 gives 90 and r = 1 gives -45, which becomes 315 below.
  float angle = (zeroRpmAngle + span) * (1 - r) - span;
  if (angle <= 0) angle += 360;
  rpmNeedle.transform().setRotation(sb::Quat::euler(0, 0, angle));
}

void GUIController::SetSpeed(float currentSpeed) {
  speed = sb::roundToInt(isMetric ? currentSpeed : currentSpeed * 0.621371f);
}

void GUIController::SetGear(int currentGear) {
  gear = currentGear;
  // The table covers reverse, neutral and twenty gears; beyond it the number.
  gearText = currentGear >= 0 && currentGear < static_cast<int>(gears.size())
                 ? gears[static_cast<size_t>(currentGear)]
                 : std::to_string(currentGear - 1);
}

void GUIController::levelReset() {
  sb::scenes::load(sb::scenes::activeName());
}

}  // namespace seabed
