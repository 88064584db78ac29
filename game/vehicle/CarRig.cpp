#include "game/vehicle/CarRig.h"

#include <cmath>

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

// The mass that gives a car the DOZER's drive force for its weight.
constexpr float kReferenceMass = 1200;          // kg
constexpr float kReferenceWheelRadius = 0.45f;  // m

// Wheel and suspension tuning shared by the gameplay cars. The springs are rated
// for the car's own weight (about a quarter of it on each wheel at rest), so
// every car rides alike.
constexpr float kSuspensionDistance = 0.25f;  // m of travel
constexpr float kSpringPerKg = 29.2f;         // N/m per kg of car: about 1.7 Hz at the rear
constexpr float kDamperPerKg = 2.9f;          // N/(m/s) per kg: damping ratio about 0.5
// The front springs are stiffer, so the front takes more of the body's roll in a
// bend and the inner rear wheel keeps its load (and its drive) instead of lifting
// and spinning up.
constexpr float kFrontSpringFactor = 1.4f;
constexpr float kSpringTarget = 0.5f;
constexpr float kWheelMass = 20;

// Tyres. Forward: full grip at 0.4 slip; a spinning or locked tyre keeps three
// quarters of it. Sideways: full grip at about 8.5 degrees of slip, 80 % once
// sliding. The rear tyres are wider than the front ones (more sideways grip): at
// the limit the front slides first and the car runs wide instead of swinging its
// tail round, and the rear keeps grip in hand for the drive.
constexpr sb::WheelFrictionCurve kForwardFriction{0.4f, 1.0f, 0.8f, 0.75f, 1.0f};
constexpr sb::WheelFrictionCurve kFrontSidewaysFriction{0.15f, 1.0f, 0.5f, 0.8f, 1.0f};
constexpr sb::WheelFrictionCurve kRearSidewaysFriction{0.15f, 1.0f, 0.5f, 0.8f, 1.15f};

void tuneWheel(sb::WheelCollider& w, float radius, float carMass, bool front) {
  w.radius = radius;
  w.mass = kWheelMass;
  w.suspensionDistance = kSuspensionDistance;
  const float rate = front ? kFrontSpringFactor : 1.0f;
  w.suspensionSpring = {kSpringPerKg * carMass * rate, kDamperPerKg * carMass * std::sqrt(rate),
                        kSpringTarget};
  w.forceAppPointDistance = 0.1f;  // tyre forces a little above the contact: less roll
  w.forwardFriction = kForwardFriction;
  w.sidewaysFriction = front ? kFrontSidewaysFriction : kRearSidewaysFriction;
}

sb::Ref<sb::WheelCollider> wheelCollider(Object root, const CarShape& s, float carMass, bool front,
                                         bool left, const char* name) {
  Object o = Object::create(name, root);
  Vec3 c = s.wheelCenter(front, left);
  // The suspension hangs down from here; at rest the wheel sits about at its radius.
  o.transform().setLocalPosition({c.x, c.y + kSuspensionDistance * (1 - kSpringTarget), c.z});
  auto& w = o.add<sb::WheelCollider>();
  tuneWheel(w, s.wheelRadius, carMass, front);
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

float gameplayCarMass(int index) {
  return kReferenceMass * kReferenceWheelRadius / carShape(index).wheelRadius;
}

Object buildGameplayCar(int index, const std::string& name) {
  const CarShape& s = carShape(index);
  const float mass = gameplayCarMass(index);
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

  auto fl = wheelCollider(root, s, mass, true, true, "WheelColliderFL");
  auto fr = wheelCollider(root, s, mass, true, false, "WheelColliderFR");
  auto rl = wheelCollider(root, s, mass, false, true, "WheelColliderRL");
  auto rr = wheelCollider(root, s, mass, false, false, "WheelColliderRR");
  fl->configureVehicleSubsteps(5, 12, 15);

  Object model = buildCarModel(index, root);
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
