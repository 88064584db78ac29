#include "game/vehicle/CarRig.h"

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/CarModels.h"
#include "game/vehicle/DriverArms.h"
#include "game/vehicle/MeshKit.h"
#include "game/vehicle/car.h"

namespace seabed {

using sb::Object;
using sb::Quat;
using sb::Vec3;
using Shape = sb::render::PrimitiveShape;

namespace {

sb::Ref<sb::WheelCollider> wheelCollider(Object root, const CarTuning& s, bool front, bool left,
                                         const char* name) {
  Object o = Object::create(name, root);
  Vec3 c = s.wheelCenter(front, left);
  // The suspension hangs down from here; at rest the wheel sits about at its radius.
  const WheelTuning& t = s.wheels;
  o.transform().setLocalPosition({c.x, c.y + t.suspensionDistance * (1 - t.springTarget), c.z});
  auto& w = o.add<sb::WheelCollider>();
  tuneWheel(w, t, s.wheelRadius, s.mass, front);
  return sb::Ref<sb::WheelCollider>(w);
}

Object camera(const std::string& name, Object root, Vec3 position, Quat rotation, float fov,
              float nearClip) {
  Object o = Object::create(name, root);
  o.setTag(ids::kTagMainCamera);
  o.transform().setLocalPosition(position);
  o.transform().setLocalRotation(rotation);
  auto& cam = o.add<sb::render::Camera>();
  cam.fieldOfView = fov;
  cam.nearClip = nearClip;
  return o;
}

}  // namespace

Object buildGameplayCar(const CarTuning& s, const std::string& name) {
  const float mass = s.mass;
  Object root = Object::create(name);
  root.setTag(ids::kTagCar);

  auto& rb = root.add<sb::Rigidbody>();
  rb.mass = mass;
  rb.drag = 0.01f;
  rb.angularDrag = 0.3f;
  auto& hull = root.add<sb::BoxCollider>();
  hull.center = s.bodyCenter;
  hull.size = s.bodySize;
  hull.friction = 0.4f;

  Object truck = Object::create("Truck", root);
  truck.setTag(ids::kTagTruck);
  auto& cabin = truck.add<sb::BoxCollider>();
  cabin.center = s.cabinCenter;
  cabin.size = s.cabinSize;
  cabin.friction = 0.4f;

  Object com = Object::create("CenterOfMass", root);
  com.transform().setLocalPosition({0, s.wheelRadius + 0.1f, s.axleZ + 0.05f});

  auto fl = wheelCollider(root, s, true, true, "WheelColliderFL");
  auto fr = wheelCollider(root, s, true, false, "WheelColliderFR");
  auto rl = wheelCollider(root, s, false, true, "WheelColliderRL");
  auto rr = wheelCollider(root, s, false, false, "WheelColliderRR");
  fl->configureVehicleSubsteps(5, 12, 15);

  Object model = buildCarModel(s, root);
  Object steering = model.findChild("SteeringWheel");
  Object hands = buildDriverArms(root, steering, s);

  float height = s.cabinCenter.y + s.cabinSize.y / 2;
  Vec3 chasePos{0, height + 1.3f, s.bodyCenter.z - s.bodySize.z / 2 - 4.5f};
  Vec3 lookAt{0, height * 0.6f, s.bodyCenter.z + 1.5f};
  Object chase =
      camera("ChaseCamera", root, chasePos, Quat::lookRotation(lookAt - chasePos), 60, 0.3f);
  Object interior = camera("InteriorCamera", root, s.driverEye, Quat::euler(6, 0, 0), 70, 0.05f);
  interior.setActive(false);

  auto& c = root.add<car>();
  c.maxTorque = s.maxTorque;
  c.maxBrakeTorque = s.maxBrakeTorque;
  c.centerOfMass = com;
  c.steerWheel = steering;
  c.cams = {chase, interior};
  c.backLights = {model.findChild("BackLightL"), model.findChild("BackLightR")};
  c.hands = hands;
  c.WheelFrontRight = fr;
  c.WheelFrontLeft = fl;
  c.WheelRearRight = rr;
  c.WheelRearLeft = rl;
  c.wheelFR = model.findChild("WheelFR");
  c.wheelFL = model.findChild("WheelFL");
  c.wheelRR = model.findChild("WheelRR");
  c.wheelRL = model.findChild("WheelRL");
  return root;
}

}  // namespace seabed
