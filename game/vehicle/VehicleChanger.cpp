#include "game/vehicle/VehicleChanger.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/vehicle/CameraDefault.h"
#include "game/vehicle/CarController.h"

namespace seabed {

SB_REFLECT(VehicleChanger) {
  r.field("vehicles", &VehicleChanger::vehicles);
  r.op("nextVehicle", &VehicleChanger::nextVehicle);
  r.readOnly("hit", [](const VehicleChanger& v) {
    auto c = v.hit.collider.lock();
    return c ? c->object().name() : std::string("null");
  });
}

void VehicleChanger::onFrame() {
  vehicles = sb::Array<sb::Object>(sb::Object::findAllWithTag(kTagVehicle));
  auto cam = sb::render::Camera::main();
  // Without the orbit camera there is no chosen vehicle: all stay as they are.
  if (!cam) return;
  auto orbit = cam.object().get<CameraDefault>();
  if (!orbit) return;
  for (sb::Object v : vehicles) {
    const bool chosen = v == orbit->TargetLookAt;
    // A vehicle without a controller or a sound is simply left as it is.
    if (auto c = v.get<CarController>()) c->setEnabled(chosen);
    // Every sound of the vehicle (engine and turbine alike) goes with it.
    for (auto& s : v.getAllInChildren<sb::audio::AudioSource>(true)) s->setMute(!chosen);
  }
  watchTaps();
  if (sb::input::mouseButtonDown(1) || sb::input::mouseButtonDown(2))
    choose(vehicleAt(sb::input::mousePosition()));
}

namespace {

// A press that moves less than this before it comes up is a tap, not a drag
// round the camera.
constexpr float kTapPixels = 12;

sb::Ref<CameraDefault> orbitCamera() {
  auto cam = sb::render::Camera::main();
  return cam ? cam.object().get<CameraDefault>() : sb::Ref<CameraDefault>();
}

}  // namespace

sb::Object VehicleChanger::vehicleAt(sb::Vec2 pixel) {
  auto cam = sb::render::Camera::main();
  if (!cam || !sb::physics::raycastThroughPixel(*cam, pixel, hit)) return {};
  sb::Object picked = hit.collider->object();
  return picked.compareTag(kTagVehicle) ? picked : sb::Object();
}

void VehicleChanger::choose(sb::Object vehicle) {
  auto orbit = orbitCamera();
  if (orbit && vehicle.alive()) orbit->TargetLookAt = vehicle;
}

void VehicleChanger::watchTaps() {
  // Fingers, else the left mouse button (a touch the window also reports as a
  // click picks the same vehicle twice, which changes nothing).
  // The vehicle is the one under the finger as it went down: holding it turns
  // the camera, so by the lift another may stand there.
  auto press = [this](sb::Vec2 at) {
    tapped_ = sb::ui::pointerOnUi(at) ? sb::Object() : vehicleAt(at);
    pressAt_ = at;
    moved_ = 0;
  };
  // How far it went while held: a drag that comes back is still a drag.
  auto held = [this](sb::Vec2 at) { moved_ = std::max(moved_, (at - pressAt_).length()); };
  auto release = [this, &held](sb::Vec2 at) {
    held(at);
    if (moved_ <= kTapPixels) choose(tapped_);
    tapped_ = {};
  };
  if (sb::input::touchCount() > 0) {
    for (int i = 0; i < sb::input::touchCount(); ++i) {
      const sb::input::Touch t = sb::input::touch(i);
      if (t.phase == sb::input::TouchPhase::Began) press(t.position);
      if (t.phase == sb::input::TouchPhase::Moved) held(t.position);
      if (t.phase == sb::input::TouchPhase::Ended) release(t.position);
    }
    return;
  }
  const sb::Vec2 at = sb::input::mousePosition();
  if (sb::input::mouseButtonDown(0)) press(at);
  if (sb::input::mouseButton(0)) held(at);
  if (sb::input::mouseButtonUp(0)) release(at);
}

void VehicleChanger::nextVehicle() {
  auto orbit = orbitCamera();
  if (!orbit) return;
  const auto all = sb::Object::findAllWithTag(kTagVehicle);
  if (all.empty()) return;
  size_t i = 0;
  while (i < all.size() && all[i] != orbit->TargetLookAt) ++i;
  orbit->TargetLookAt = all[(i + 1) % all.size()];
}

}  // namespace seabed
