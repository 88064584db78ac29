#include "game/vehicle/VehicleChanger.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "game/vehicle/CameraDefault.h"
#include "game/vehicle/CarController.h"

namespace seabed {

SB_REFLECT(VehicleChanger) {
  r.field("vehicles", &VehicleChanger::vehicles);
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
  if (!sb::input::mouseButtonDown(1) && !sb::input::mouseButtonDown(2)) return;
  if (!sb::physics::raycastThroughPixel(*cam, sb::input::mousePosition(), hit)) return;
  sb::Object picked = hit.collider->object();
  if (picked.compareTag(kTagVehicle)) orbit->TargetLookAt = picked;
}

}  // namespace seabed
