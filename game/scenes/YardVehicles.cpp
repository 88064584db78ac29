#include "game/scenes/YardVehicles.h"

#include <cmath>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarTable.h"
#include "game/vehicle/MeshKit.h"
#include "game/vehicle/Props.h"
#include "game/vehicle/TrailerController.h"
#include "game/vehicle/VehicleChanger.h"

namespace seabed::yard {

using sb::Color;
using sb::Object;
using sb::Quat;
using sb::Vec3;
using Shape = sb::render::PrimitiveShape;
namespace render = sb::render;

namespace {

struct AxleSpec {
  float z;
  bool motor, steering;
  float steerCoeff = 1;
};

// The yard's wheels: springs rated for the weight each wheel carries, the same on
// every axle, and one sideways grip front and rear; a big wheel weighs more.
WheelTuning yardWheels() {
  WheelTuning t;
  t.suspensionDistance = 0.3f;
  t.frontSpringFactor = 1;
  t.wheelMassPerMetre = 40;
  t.frontSidewaysFriction = {0.15f, 1.0f, 0.5f, 0.8f, 1.1f};
  t.rearSidewaysFriction = t.frontSidewaysFriction;
  return t;
}

// Measurements and tuning of one vehicle (metres, kilograms, ground at y = 0).
struct Spec {
  const char* name;
  Color paint;
  float mass;
  float wheelRadius, wheelWidth, track;
  Vec3 hullCenter, hullSize;    // the lower body (also its collider)
  Vec3 cabinCenter, cabinSize;  // the cab (also a collider)
  std::vector<AxleSpec> axles;
  float power = 1;  // times the default power table
  bool turbo = false;
  bool glazedCab = true;  // false: the cab box is a solid headboard
  WheelTuning wheels = yardWheels();
};

const Spec& spec(VehicleKind k) {
  static const Spec roadster{.name = "Roadster",
                             .paint = Color(0.82f, 0.1f, 0.12f),
                             .mass = 1300,
                             .wheelRadius = 0.34f,
                             .wheelWidth = 0.26f,
                             .track = 1.56f,
                             .hullCenter = {0, 0.6f, 0},
                             .hullSize = {1.8f, 0.45f, 4.1f},
                             .cabinCenter = {0, 1.02f, -0.3f},
                             .cabinSize = {1.45f, 0.42f, 1.8f},
                             .axles = {{1.3f, false, true}, {-1.3f, true, false}}};
  static const Spec truck{
      .name = "Tow Truck",
      .paint = Color(0.12f, 0.36f, 0.78f),
      .mass = 5200,
      .wheelRadius = 0.5f,
      .wheelWidth = 0.38f,
      .track = 1.9f,
      .hullCenter = {0, 1.05f, -0.2f},
      .hullSize = {2.3f, 0.7f, 6.2f},
      .cabinCenter = {0, 2.05f, 1.9f},
      .cabinSize = {2.2f, 1.3f, 1.9f},
      .axles = {{2.3f, false, true}, {-1.2f, true, false}, {-2.5f, true, false}},
      .power = 3.2f,
      .turbo = true};
  // All four axles drive and steer, the rear two against the front ones.
  static const Spec carrier{.name = "Carrier 8x8",
                            .paint = Color(0.36f, 0.42f, 0.2f),
                            .mass = 8000,
                            .wheelRadius = 0.55f,
                            .wheelWidth = 0.45f,
                            .track = 2.1f,
                            .hullCenter = {0, 1.25f, 0},
                            .hullSize = {2.5f, 0.9f, 7.4f},
                            .cabinCenter = {0, 2.35f, 2.3f},
                            .cabinSize = {2.4f, 1.3f, 2.2f},
                            .axles = {{2.9f, true, true, 1},
                                      {1.3f, true, true, 0.55f},
                                      {-1.3f, true, true, -0.3f},
                                      {-2.9f, true, true, -0.6f}},
                            .power = 3.6f};
  switch (k) {
    case VehicleKind::Roadster:
      return roadster;
    case VehicleKind::TowTruck:
      return truck;
    case VehicleKind::Carrier:
      return carrier;
  }
  return roadster;
}

// The trailer the tow truck pulls: a flatbed on two axles that nothing drives.
const Spec& trailerSpec() {
  static const Spec s{.name = "Trailer",
                      .paint = Color(0.9f, 0.66f, 0.1f),
                      .mass = 1800,
                      .wheelRadius = 0.45f,
                      .wheelWidth = 0.34f,
                      .track = 1.9f,
                      .hullCenter = {0, 1.0f, 0},
                      .hullSize = {2.3f, 0.35f, 5.0f},
                      .cabinCenter = {0, 1.45f, -2.3f},
                      .cabinSize = {2.3f, 0.55f, 0.2f},
                      .axles = {{1.3f, false, false, 0}, {-1.3f, false, false, 0}},
                      .glazedCab = false};
  return s;
}

Object meshObject(const std::string& name, Object parent, render::Mesh mesh,
                  std::vector<render::Material> mats) {
  Object o = Object::create(name, parent);
  auto& r = o.add<render::MeshRenderer>();
  r.mesh = mesh;
  // The mesh was built for this renderer alone, so the renderer is marked as its owner. Wheels
  // share one mesh between them and leave this unset.
  r.ownMesh = true;
  r.setSharedMaterials(std::move(mats));
  return o;
}

// Body (slot 0 paint, 1 trim, 2 glass, 3 lamps).
render::Mesh bodyMesh(const Spec& s) {
  // Everything goes into one mesh in the vehicle's own space; the last argument of add is the
  // material slot, in the order modelOf() passes the materials.
  MeshKit k;
  const Vec3 h = s.hullCenter, z = s.hullSize, c = s.cabinCenter, cz = s.cabinSize;
  k.add(Shape::Box, h, z, {}, 0);
  // The front bumper, 4 cm wider than the hull and centred 5 cm ahead of it. On the roadster that
  // is z = 0 + 2.05 + 0.05 = 2.1.
  k.add(Shape::Box, {0, h.y - z.y / 2 + 0.08f, h.z + z.z / 2 + 0.05f}, {z.x + 0.04f, 0.18f, 0.12f},
        {}, 1);
  k.add(Shape::Box, {0, h.y - z.y / 2 + 0.08f, h.z - z.z / 2 - 0.05f}, {z.x + 0.04f, 0.18f, 0.12f},
        {}, 1);
  // A little smaller than the cab, so that its faces lie behind those of the pillars and the roof
  // and don't flicker against them.
  k.add(Shape::Box, {c.x, c.y, c.z}, {cz.x - 0.06f, cz.y - 0.04f, cz.z - 0.06f}, {},
        s.glazedCab ? 2 : 1);
  // The roof is 8 cm thick and set down by half of that, so its top is level with the top of the
  // cab's collider.
  k.add(Shape::Box, {c.x, c.y + cz.y / 2 - 0.04f, c.z}, {cz.x, 0.08f, cz.z}, {}, 0);
  // The corner pillars are 10 cm square and set in by 5 cm, so their outer faces lie on the cab's
  // edges.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      k.add(Shape::Box, {sx * (cz.x / 2 - 0.05f), c.y, c.z + sz * (cz.z / 2 - 0.05f)},
            {0.1f, cz.y, 0.1f}, {}, 0);
  for (float sx : {-1.0f, 1.0f})
    k.add(Shape::Box, {sx * (z.x / 2 - 0.3f), h.y + 0.05f, h.z + z.z / 2 + 0.01f},
          {0.34f, 0.14f, 0.04f}, {}, 3);
  // Mudguards over every wheel.
  for (const AxleSpec& a : s.axles)
    for (float sx : {-1.0f, 1.0f})
      k.add(Shape::Box, {sx * s.track / 2, 2 * s.wheelRadius + 0.08f, a.z},
            {s.wheelWidth + 0.12f, 0.06f, 2 * s.wheelRadius + 0.25f}, {}, 1);
  return k.build(std::string(s.name) + " body");
}

render::Mesh wheelMesh(const Spec& s) {
  MeshKit k;
  const Quat axle = Quat::euler(0, 0, 90);  // the cylinder's Y axis along X
  // The cylinder is 2 units high and 1 across: half the width as the Y scale gives the full width,
  // and twice the radius gives the diameter. The hub after it stands out 2 cm on each side and the
  // spoke 3 cm, or the tyre would hide them.
  k.add(Shape::Cylinder, {}, {2 * s.wheelRadius, s.wheelWidth / 2, 2 * s.wheelRadius}, axle, 0);
  k.add(Shape::Cylinder, {}, {1.2f * s.wheelRadius, s.wheelWidth / 2 + 0.02f, 1.2f * s.wheelRadius},
        axle, 1);
  // A spoke, so the wheel is seen to turn.
  k.add(Shape::Box, {}, {s.wheelWidth + 0.06f, 0.12f, 1.5f * s.wheelRadius}, {}, 1);
  return k.build(std::string(s.name) + " wheel");
}

struct Materials {
  render::Material paint, trim, glass, lamp, tyre, rim;
};

Materials materials(const Spec& s) {
  Materials m;
  m.paint = props::lit(std::string(s.name) + " paint", s.paint);
  m.trim = props::lit("Yard trim", Color(0.1f, 0.1f, 0.11f));
  m.glass = props::lit("Yard glass", Color(0.18f, 0.26f, 0.34f, 0.6f));
  m.glass.setAlphaBlended(true);
  m.glass.setRenderQueue(render::kQueueTransparent);
  m.lamp = render::Material::create("Unlit", "Yard head lamp");
  m.lamp.setMainColor(Color(1, 0.96f, 0.8f));
  m.tyre = props::lit("Yard tyre", Color(0.06f, 0.06f, 0.06f));
  m.rim = props::lit("Yard rim", Color(0.75f, 0.75f, 0.78f));
  return m;
}

WheelInfo wheel(Object root, Object model, const Spec& s, const AxleSpec& a, bool left, int index,
                const render::Mesh& mesh, const Materials& m) {
  const float x = (left ? -1 : 1) * s.track / 2;
  const std::string side = left ? "L" : "R";
  WheelInfo info;
  if (root.alive()) {  // display models have no colliders
    Object o = Object::create("WheelCollider" + std::to_string(index) + side, root);
    const WheelTuning& t = s.wheels;
    o.transform().setLocalPosition(
        {x, s.wheelRadius + t.suspensionDistance * (1 - t.springTarget), a.z});
    auto& w = o.add<sb::WheelCollider>();
    // Each wheel carries its share of the weight, as a four-wheeled car's would.
    const float share = s.mass * 4 / static_cast<float>(2 * s.axles.size());
    tuneWheel(w, t, s.wheelRadius, share, a.steering && a.z > 0);
    info.collider = sb::Ref<sb::WheelCollider>(w);
  }
  Object vis = Object::create("Wheel" + std::to_string(index) + side, model);
  auto& r = vis.add<render::MeshRenderer>(mesh, m.tyre);
  r.setSharedMaterials({m.tyre, m.rim});
  vis.transform().setLocalPosition({x, s.wheelRadius, a.z});
  info.visual = vis;
  return info;
}

sb::Ref<render::Light> rearLight(Object root, const Spec& s, bool left) {
  const float rear = s.hullCenter.z - s.hullSize.z / 2;
  const float x = (left ? -1 : 1) * (s.hullSize.x / 2 - 0.25f);
  Object lamp = Object::create(left ? "RearLightL" : "RearLightR", root);
  // The lamp is 5 cm deep and centred 3 cm behind the hull, which leaves its whole depth outside
  // the paint.
  lamp.transform().setLocalPosition({x, s.hullCenter.y + 0.05f, rear - 0.03f});
  // One material serves the rear lamps of every vehicle, so a change to it shows on all of them.
  static render::Material red;
  if (!red.valid()) {
    red = render::Material::create("Unlit", "Yard rear lamp");
    red.setMainColor(Color(1, 0.08f, 0.05f));
  }
  lamp.add<render::MeshRenderer>(render::Mesh::primitive(Shape::Box), red);
  lamp.transform().setLocalScale({0.34f, 0.16f, 0.05f});
  Object glow = Object::create("Light", lamp);
  // In the lamp's scaled space -6 is -6 * 0.05 = -0.3 m, behind the lamp, so the light falls on
  // what is around it and doesn't start inside the box.
  glow.transform().setLocalPosition({0, 0, -6});  // the lamp's scale is 0.05 deep
  auto& light = glow.add<render::Light>();
  light.type = render::LightType::Point;
  light.color = Color(1, 0.1f, 0.05f);
  light.range = 1.6f;
  light.intensity = 4;
  return sb::Ref<render::Light>(light);
}

sb::Ref<render::ParticleSystem> exhaust(Object root, const Spec& s) {
  Object o = Object::create("Exhaust", root);
  const float rear = s.hullCenter.z - s.hullSize.z / 2;
  // Low on the right side and 10 cm behind the hull: (0.48, 0.475, -2.15) on the roadster.
  o.transform().setLocalPosition(
      {s.track / 2 - 0.3f, s.hullCenter.y - s.hullSize.y / 2 + 0.1f, rear - 0.1f});
  o.transform().setLocalRotation(Quat::euler(-10, 180, 0));  // out backwards, a little up
  auto& p = o.add<render::ParticleSystem>();
  p.startLifetime = 1.2f;
  p.startSize = 0.35f;
  p.coneAngle = 12;
  p.gravity = -0.6f;  // warm smoke rises
  p.maxParticles = 200;
  return sb::Ref<render::ParticleSystem>(p);
}

sb::Ref<sb::audio::AudioSource> loopSource(Object o, sb::audio::AudioClip clip, float volume) {
  auto& src = o.add<sb::audio::AudioSource>();
  src.setClip(clip);
  src.setLoop(true);
  src.setVolume(volume);
  src.setSpatialBlend(0.6f);
  src.setMinDistance(8);
  src.setPlayOnAwake(true);
  return sb::Ref<sb::audio::AudioSource>(src);
}

// The body and wheels; with `axles` (one per axle the vehicle is built with), the wheels'
// colliders on `root` too, each axle's pair set into its AxleInfo.
Object modelOf(const Spec& s, Object parent, std::vector<AxleInfo>* axles, Object root) {
  Materials m = materials(s);
  Object model = Object::create("Model", parent);
  meshObject("Body", model, bodyMesh(s), {m.paint, m.trim, m.glass, m.lamp});
  render::Mesh wm = wheelMesh(s);
  if (axles) axles->resize(s.axles.size());
  for (size_t i = 0; i < s.axles.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    WheelInfo left = wheel(root, model, s, s.axles[i], true, number, wm, m);
    WheelInfo right = wheel(root, model, s, s.axles[i], false, number, wm, m);
    if (!axles) continue;
    (*axles)[i].leftWheel = left;
    (*axles)[i].rightWheel = right;
  }
  return model;
}

}  // namespace

Object buildModel(VehicleKind kind, Object parent) {
  return modelOf(spec(kind), parent, nullptr, Object{});
}

Object buildVehicle(VehicleKind kind, Vec3 position) {
  const Spec& s = spec(kind);
  Object root = Object::create(s.name);
  root.setTag(kTagVehicle);
  root.transform().setPosition(position);
  auto& rb = root.add<sb::Rigidbody>();
  rb.mass = s.mass;
  rb.drag = 0.02f;
  rb.angularDrag = 0.4f;
  auto& hull = root.add<sb::BoxCollider>();
  hull.center = s.hullCenter;
  hull.size = s.hullSize;
  auto& cab = root.add<sb::BoxCollider>();
  cab.center = s.cabinCenter;
  cab.size = s.cabinSize;
  rb.setCenterOfMass({0, s.wheelRadius + 0.15f, 0});

  auto& car = root.add<CarController>();
  modelOf(s, root, &car.axleInfos, root);
  for (size_t i = 0; i < s.axles.size(); ++i) {
    AxleInfo& a = car.axleInfos[i];
    a.motor = s.axles[i].motor;
    a.steering = s.axles[i].steering;
    a.steerCoeff = s.axles[i].steerCoeff;
  }
  for (float& p : car.engine.powerArray) p *= s.power;
  car.engine.sound = loopSource(root, sb::audio::synth::engineLoop(), 0.4f);
  if (s.turbo) {
    car.engine.hasTurbine = true;
    Object whine = Object::create("Turbine", root);
    car.engine.turbine.sound = loopSource(whine, sb::audio::synth::turbineLoop(), 0);
  }
  car.lights.rearLeft = rearLight(root, s, true);
  car.lights.rearRight = rearLight(root, s, false);
  car.smoke.exhaust = exhaust(root, s);
  return root;
}

Object buildTrailer(Object tractor) {
  const Spec& t = spec(VehicleKind::TowTruck);
  const Vec3 hitchLocal{0, 0.9f, t.hullCenter.z - t.hullSize.z / 2 - 0.6f};
  const Vec3 hitchPos = tractor.transform().transformPoint(hitchLocal);
  Object hitch = Object::create("Hitch");
  hitch.transform().setPosition(hitchPos);
  auto& hb = hitch.add<sb::Rigidbody>();
  hb.mass = 60;
  hitch.add<sb::BoxCollider>().size = {0.3f, 0.3f, 0.5f};
  auto& yaw = hitch.add<sb::HingeJoint>();
  yaw.connectedBody = tractor.get<sb::Rigidbody>();
  yaw.axis = {0, 1, 0};

  const Spec& s = trailerSpec();
  const float front = s.hullSize.z / 2 + 1.6f;  // from the trailer's middle to the hitch
  Object root = Object::create("Trailer");
  root.transform().setPosition(hitchPos - Vec3{0, hitchPos.y, front});
  auto& rb = root.add<sb::Rigidbody>();
  rb.mass = s.mass;
  rb.angularDrag = 0.4f;
  auto& bed = root.add<sb::BoxCollider>();
  bed.center = s.hullCenter;
  bed.size = s.hullSize;
  rb.setCenterOfMass({0, 0.8f, 0});
  auto& pitch = root.add<sb::HingeJoint>();
  pitch.connectedBody = sb::Ref<sb::Rigidbody>(hb);
  pitch.anchor = {0, hitchPos.y, front};
  pitch.axis = {1, 0, 0};

  auto& tc = root.add<TrailerController>();
  Object model = modelOf(s, root, &tc.trailerAxleInfos, root);
  // The drawbar: two beams from the bed's front corners to the hitch.
  MeshKit k;
  for (float sx : {-0.8f, 0.8f}) {
    const Vec3 a{sx, s.hullCenter.y, s.hullSize.z / 2}, b{0, hitchPos.y, front};
    const Vec3 d = b - a;
    k.add(Shape::Box, (a + b) * 0.5f, {0.1f, 0.1f, d.length()}, Quat::lookRotation(d), 0);
  }
  meshObject("Drawbar", model, k.build("Drawbar"),
             {props::lit("Yard drawbar", Color(0.2f, 0.2f, 0.22f))});
  return root;
}

}  // namespace seabed::yard
