#include "game/scenes/CarCompanions.h"

#include <map>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/scenes/CoursePieces.h"
#include "game/scenes/Layers.h"
#include "game/vehicle/CarTable.h"
#include "game/vehicle/EngineSound.h"
#include "game/vehicle/GearBox.h"
#include "game/vehicle/MeshKit.h"
#include "game/vehicle/car.h"
#include "game/vehicle/collisionSound.h"
#include "game/vehicle/help.h"
#include "game/vehicle/skidMarks.h"

namespace seabed {

using sb::Color;
using sb::Object;
using sb::Quat;
using sb::Vec3;
namespace render = sb::render;
using Shape = render::PrimitiveShape;

namespace {

render::Material skidMaterial() {
  static render::Material m;
  if (!m.valid()) {
    // Unlit: a near-black strip looks the same in any light, and a thousand of
    // them cost less to draw without lighting.
    m = render::Material::create("Unlit", "Skid");
    m.setMainColor(Color(0.045f, 0.045f, 0.05f));
    m.setTwoSided(true);  // marks laid while reversing face down
  }
  return m;
}

render::Material smokeMaterial() {
  static render::Material m;
  if (!m.valid()) m = render::Material::create("Particle", "TyreSmoke");
  return m;
}

// A smoke emitter at the foot of a wheel, blowing back and up.
Object smoke(Object car, Vec3 wheelFoot) {
  Object o = Object::create("SkidSmoke", car);
  o.transform().setLocalPosition(wheelFoot);
  o.transform().setLocalRotation(Quat::lookRotation({0, 0.6f, -1}));
  auto& ps = o.add<render::ParticleSystem>();
  ps.setSharedMaterial(smokeMaterial());
  ps.emitting = false;
  ps.emissionRate = 14;
  ps.startSpeed = 1.2f;
  ps.startLifetime = 1.1f;
  ps.startSize = 0.55f;
  ps.coneAngle = 35;
  ps.gravity = -0.6f;  // it rises
  ps.startColor = Color(0.82f, 0.82f, 0.8f, 0.3f);
  ps.maxParticles = 60;
  return o;
}

void wheelMarks(Object carObj, car& c, sb::Ref<sb::WheelCollider> w, bool rear, Vec3 foot) {
  auto& m = w->object().add<skidMarks>();
  m.car1 = c;
  m.rear = rear;
  m.skidMaterial = skidMaterial();
  m.markLayer = layers::kGroundMarks;
  m.waterLevel = courses::kSeaLevel;  // both gameplay scenes stand in the sea
  m.skidSmoke = smoke(carObj, foot);
}

void sounds(Object carObj, GearBox& box) {
  static sb::Array<sb::audio::AudioClip> middle, great;
  if (middle.size() == 0) {
    for (int v = 0; v < 3; ++v) middle.push_back(sb::audio::synth::impact(0.35f + 0.1f * v, v));
    for (int v = 0; v < 2; ++v) great.push_back(sb::audio::synth::impact(0.9f + 0.1f * v, 10 + v));
  }
  auto& cs = carObj.add<collisionSound>();
  cs.masterMixer = effectsMixer();
  cs.middleSound = middle;
  cs.greatSound = great;
  // On an object of its own, so the body's one audio source is the crash sound's.
  auto& es = Object::create("Engine", carObj).add<EngineSound>();
  es.gearBox = box;
  es.output = effectsMixer().findGroup("engine");
}

render::Material flat(const char* name, Color c, bool lit) {
  static std::map<std::string, render::Material> made;
  auto& m = made[name];
  if (!m.valid()) {
    m = render::Material::create(lit ? "Lit" : "Unlit", name);
    m.setMainColor(c);
  }
  return m;
}

void meshObject(const std::string& name, Object parent, render::Mesh mesh, render::Material mat,
                Vec3 pos = {}, Quat rot = Quat::identity()) {
  Object o = Object::create(name, parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalRotation(rot);
  auto& r = o.add<render::MeshRenderer>(mesh, mat);
  r.ownMesh = true;
}

constexpr float kDialRadius = 0.055f;

// One round gauge facing the driver: bezel, face, ticks every `tickDeg` over
// `sweepDeg`, a red zone from `redFrom` degrees, and the needle (returned),
// which points at the sweep's start at rest and turns clockwise as the gearbox
// turns it about its x axis.
Object gauge(const std::string& name, Object model, Vec3 centre, Vec3 eye, float sweepDeg,
             float tickDeg, float redFrom) {
  Object g = Object::create(name, model);
  g.transform().setLocalPosition(centre);
  g.transform().setLocalRotation(Quat::lookRotation(centre - eye));
  MeshKit face;
  face.add(Shape::Cylinder, {0, 0, 0.004f},
           {2 * kDialRadius + 0.012f, 0.006f, 2 * kDialRadius + 0.012f}, Quat::euler(90, 0, 0));
  meshObject("Bezel", g, face.build(name + "Bezel"),
             flat("GaugeBezel", Color(0.55f, 0.56f, 0.6f), true));
  MeshKit dial;
  dial.add(Shape::Cylinder, {}, {2 * kDialRadius, 0.004f, 2 * kDialRadius}, Quat::euler(90, 0, 0));
  meshObject("Face", g, dial.build(name + "Face"),
             flat("GaugeFace", Color(0.04f, 0.05f, 0.07f), false), {0, 0, -0.002f});
  // The pivot turns the needle's "up" to the start of the sweep, down on the left.
  const float start = sweepDeg / 2;
  Object pivot = Object::create("Pivot", g);
  pivot.transform().setLocalPosition({0, 0, -0.008f});
  pivot.transform().setLocalRotation(Quat::euler(0, 0, start));
  MeshKit ticks, red;
  for (float a = 0; a <= sweepDeg + 0.01f; a += tickDeg) {
    const bool major = static_cast<int>(a / tickDeg + 0.5f) % 2 == 0;
    Quat q = Quat::euler(0, 0, -a);
    Vec3 at = q * Vec3{0, kDialRadius * (major ? 0.78f : 0.84f), 0};
    (a >= redFrom ? red : ticks)
        .add(Shape::Box, at, {0.004f, kDialRadius * (major ? 0.26f : 0.14f), 0.002f}, q);
  }
  meshObject("Ticks", pivot, ticks.build(name + "Ticks"),
             flat("GaugeTick", Color(0.92f, 0.93f, 0.95f), false));
  if (!red.empty())
    meshObject("RedZone", pivot, red.build(name + "Red"),
               flat("GaugeRed", Color(0.95f, 0.2f, 0.12f), false));
  MeshKit hub;
  hub.add(Shape::Cylinder, {0, 0, -0.002f}, {0.012f, 0.004f, 0.012f}, Quat::euler(90, 0, 0));
  meshObject("Hub", pivot, hub.build(name + "Hub"),
             flat("GaugeBezel", Color(0.55f, 0.56f, 0.6f), true));
  Object needle = Object::create("Needle", pivot);
  needle.transform().setLocalRotation(Quat::euler(0, -90, 0));
  MeshKit n;
  n.add(Shape::Box, {0, kDialRadius * 0.35f, 0}, {0.004f, kDialRadius * 0.95f, 0.002f});
  auto& r = needle.add<render::MeshRenderer>(n.build(name + "Needle"),
                                             flat("GaugeNeedle", Color(1.0f, 0.45f, 0.1f), false));
  r.ownMesh = true;
  return needle;
}

void gearboxAndDashboard(Object carObj, car& c, const CarTuning& s) {
  Object model = carObj.findChild("Model");
  // Seen through the top of the steering wheel, on a binnacle on the dashboard.
  const Vec3 mid = s.steeringWheel + Vec3{0, 0.06f, 0.24f};
  MeshKit binnacle;
  binnacle.add(Shape::Box, mid + Vec3{0, -0.005f, 0.03f}, {0.3f, 0.14f, 0.05f},
               Quat::lookRotation(mid - s.driverEye));
  meshObject("Binnacle", model, binnacle.build(std::string(s.name) + "Binnacle"),
             flat("GaugeBinnacle", Color(0.1f, 0.1f, 0.11f), true));
  Object speedo =
      gauge("Speedometer", model, mid + Vec3{-0.068f, 0, 0}, s.driverEye, 270, 18, 1000);
  Object revs = gauge("RevCounter", model, mid + Vec3{0.068f, 0, 0}, s.driverEye, 112, 14, 84);
  auto& box = carObj.add<GearBox>();
  box.car1 = c;
  box.totalSteps = sb::Array<float>(std::vector<float>(s.gearSteps.begin(), s.gearSteps.end()));
  box.pointerSpeed = speedo;
  box.pointerRPM = revs;
  sounds(carObj, box);
}

}  // namespace

sb::audio::AudioMixer effectsMixer() {
  static sb::audio::AudioMixer mixer;
  if (!mixer.valid()) {
    mixer = sb::audio::AudioMixer::create("Master");
    mixer.addGroup("collisions");
    mixer.addGroup("engine");
  }
  return mixer;
}

void equipCarCompanions(Object carObj, const CarTuning& s) {
  car& c = carObj.get<car>().get();
  const float footY = 0.12f;
  wheelMarks(carObj, c, c.WheelFrontLeft, false,
             sb::scale(s.wheelCenter(true, true), {1, 0, 1}) + Vec3{0, footY, 0});
  wheelMarks(carObj, c, c.WheelFrontRight, false,
             sb::scale(s.wheelCenter(true, false), {1, 0, 1}) + Vec3{0, footY, 0});
  wheelMarks(carObj, c, c.WheelRearLeft, true,
             sb::scale(s.wheelCenter(false, true), {1, 0, 1}) + Vec3{0, footY, 0});
  wheelMarks(carObj, c, c.WheelRearRight, true,
             sb::scale(s.wheelCenter(false, false), {1, 0, 1}) + Vec3{0, footY, 0});
  gearboxAndDashboard(carObj, c, s);
}

Object addHelpBox(Object below) {
  Object o = Object::create("Help");
  auto& h = o.add<help>();
  h.below = below;
  return o;
}

}  // namespace seabed
