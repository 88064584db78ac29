#include "game/vehicle/SecondSetCars.h"

#include <array>
#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "game/vehicle/MeshKit.h"
#include "game/vehicle/Props.h"

namespace seabed {

using sb::Color;
using sb::Object;
using sb::Quat;
using sb::Vec3;
using sb::render::Material;
using sb::render::Mesh;
using Shape = sb::render::PrimitiveShape;

namespace {

// The values serve both as sub-mesh numbers in the body mesh and as indices into Assets::parts, so
// the order here and in makeAssets must agree. kParts must stay last because it is the count.
enum Part { kPaint, kTrim, kChrome, kLamp, kGlass, kParts };

struct Wheel {
  Vec3 center;
  float radius, width;
};

// One car: its colours and the pieces of its body.
struct Model {
  Color paint, trim;
  std::vector<Wheel> wheels;
  void (*body)(MeshKit&);
};

void box(MeshKit& k, Vec3 c, Vec3 s, int part, Quat q = Quat::identity()) {
  k.add(Shape::Box, c, s, q, part);
}

// Headlamps on the front face at z, y; width apart.
void headlamps(MeshKit& k, float z, float y, float apart) {
  for (float sx : {-1.0f, 1.0f}) box(k, {sx * apart / 2, y, z}, {0.28f, 0.16f, 0.04f}, kLamp);
}

// A box truck: a red cab with a tall white cargo box behind it.
void truckBody(MeshKit& k) {
  box(k, {0, 0.75f, 0}, {2.1f, 0.35f, 5.6f}, kTrim);         // chassis
  box(k, {0, 1.45f, 1.9f}, {2.1f, 1.3f, 1.6f}, kPaint);      // cab
  // The cab's front face is at z = 1.9 + 0.8 = 2.7, so a pane 0.05 thick centred on 2.72 sticks
  // out instead of being buried.
  box(k, {0, 1.85f, 2.72f}, {1.9f, 0.55f, 0.05f}, kGlass);   // windscreen
  box(k, {0, 2.15f, -0.9f}, {2.3f, 2.3f, 3.8f}, kChrome);    // cargo box
  box(k, {0, 3.32f, -0.9f}, {2.32f, 0.06f, 3.82f}, kPaint);  // roof stripe
  // Slightly wider and longer than the cargo box, so the stripe stands 0.02 clear of its sides and
  // the faces do not coincide.
  box(k, {0, 1.25f, -0.9f}, {2.34f, 0.18f, 3.84f}, kPaint);  // side stripe
  box(k, {0, 0.6f, 2.78f}, {2.2f, 0.22f, 0.14f}, kChrome);   // bumper
  box(k, {0, 1.05f, 2.72f}, {1.1f, 0.4f, 0.04f}, kTrim);     // grille
  headlamps(k, 2.73f, 1.05f, 1.6f);
  k.add(Shape::Cylinder, {1.12f, 2.3f, 1.2f}, {0.14f, 0.7f, 0.14f}, {}, kTrim);  // exhaust
}

// A combat buggy: a low sand-coloured hull, an open cage and a roof gun.
void combatBody(MeshKit& k) {
  box(k, {0, 0.85f, 0}, {1.9f, 0.5f, 3.8f}, kPaint);
  k.add(Shape::Ramp, {0, 1.1f, 1.45f}, {1.8f, 0.35f, 0.9f}, Quat::euler(0, 180, 0), kPaint);
  for (float sx : {-0.85f, 0.85f}) {
    // Tipped 18 degrees, the post's top leans back by about 0.55 x sin 18 = 0.17 to z = 0.43,
    // where it meets the cross bar at 0.45.
    box(k, {sx, 1.65f, 0.6f}, {0.08f, 1.1f, 0.08f}, kTrim, Quat::euler(-18, 0, 0));
    box(k, {sx, 1.65f, -0.9f}, {0.08f, 1.1f, 0.08f}, kTrim);
    box(k, {sx, 2.2f, -0.2f}, {0.08f, 0.08f, 1.5f}, kTrim);
  }
  box(k, {0, 2.2f, -0.9f}, {1.78f, 0.08f, 0.08f}, kTrim);
  box(k, {0, 2.2f, 0.45f}, {1.78f, 0.08f, 0.08f}, kTrim);
  box(k, {0, 2.35f, -0.3f}, {0.3f, 0.22f, 0.3f}, kTrim);                                // gun mount
  box(k, {0, 2.4f, 0.3f}, {0.08f, 0.08f, 1.1f}, kChrome);                               // barrel
  for (float sx : {-0.4f, 0.4f}) box(k, {sx, 1.3f, -0.2f}, {0.5f, 0.6f, 0.5f}, kTrim);  // seats
  box(k, {0, 0.55f, 2.0f}, {2.0f, 0.3f, 0.2f}, kTrim);                                  // push bar
  headlamps(k, 1.92f, 0.95f, 1.3f);
  box(k, {0, 1.2f, -1.95f}, {1.4f, 0.5f, 0.12f}, kTrim);  // jerry cans
}

// A scooter cab: a small blue three-wheeler with a round canopy.
void scooterBody(MeshKit& k) {
  box(k, {0, 0.55f, -0.1f}, {1.2f, 0.3f, 2.2f}, kPaint);
  k.add(Shape::Sphere, {0, 1.35f, -0.05f}, {1.25f, 1.3f, 1.7f}, {}, kGlass);
  k.add(Shape::Sphere, {0, 1.95f, -0.1f}, {1.1f, 0.25f, 1.4f}, {}, kPaint);
  box(k, {0, 0.9f, 0.95f}, {0.5f, 0.6f, 0.3f}, kPaint);                       // front fork
  box(k, {0, 1.5f, 0.85f}, {0.9f, 0.06f, 0.06f}, kChrome);                    // handlebar
  k.add(Shape::Sphere, {0, 1.15f, 1.12f}, {0.28f, 0.28f, 0.12f}, {}, kLamp);  // headlamp
  box(k, {0, 0.95f, -0.65f}, {1.0f, 0.35f, 0.7f}, kTrim);                     // seat
  box(k, {0, 0.75f, -1.25f}, {1.1f, 0.4f, 0.3f}, kChrome);                    // luggage rack
}

// An army jeep: olive, a canvas top over the back seats, a spare on the tail.
void armyBody(MeshKit& k) {
  box(k, {0, 0.85f, 0}, {1.75f, 0.6f, 3.7f}, kPaint);
  box(k, {0, 1.4f, 0.55f}, {1.6f, 0.55f, 0.04f}, kGlass, Quat::euler(-10, 0, 0));
  box(k, {0, 1.5f, -0.75f}, {1.7f, 0.8f, 1.8f}, kTrim);    // canvas top
  box(k, {0, 1.15f, 1.2f}, {1.5f, 0.06f, 1.1f}, kPaint);   // bonnet
  box(k, {0, 1.16f, 1.2f}, {0.5f, 0.02f, 0.5f}, kChrome);  // white star
  // Turning the cylinder 90 degrees about x points its axis along z, so the spare lies flat
  // against the tail at z = -1.85.
  k.add(Shape::Cylinder, {0, 1.0f, -1.95f}, {0.75f, 0.12f, 0.75f}, Quat::euler(90, 0, 0), kTrim);
  for (float sx : {-0.98f, 0.98f}) box(k, {sx, 1.1f, 0}, {0.12f, 0.08f, 2.6f}, kTrim);  // rails
  box(k, {0.7f, 1.6f, 0.9f}, {0.04f, 1.2f, 0.04f}, kTrim);                              // aerial
  headlamps(k, 1.86f, 0.95f, 1.1f);
}

// A hummer: broad, flat and square, sand with black trim and roof lamps.
void hummerBody(MeshKit& k) {
  box(k, {0, 0.95f, 0}, {2.3f, 0.75f, 4.5f}, kPaint);
  box(k, {0, 1.7f, -0.4f}, {2.1f, 0.75f, 2.5f}, kPaint);
  box(k, {0, 1.72f, 0.86f}, {1.95f, 0.55f, 0.04f}, kGlass, Quat::euler(-8, 0, 0));
  for (float sx : {-1.06f, 1.06f}) box(k, {sx, 1.72f, -0.4f}, {0.03f, 0.5f, 2.2f}, kGlass);
  box(k, {0, 1.33f, 1.55f}, {2.2f, 0.04f, 1.4f}, kTrim);  // bonnet vents
  box(k, {0, 0.9f, 2.28f}, {1.3f, 0.45f, 0.04f}, kTrim);  // grille
  for (float sx : {-0.5f, 0.0f, 0.5f})
    k.add(Shape::Cylinder, {sx, 2.15f, 0.6f}, {0.2f, 0.06f, 0.2f}, Quat::euler(90, 0, 0), kLamp);
  box(k, {0, 0.55f, 2.35f}, {2.4f, 0.25f, 0.18f}, kTrim);
  box(k, {0, 0.55f, -2.3f}, {2.4f, 0.25f, 0.18f}, kTrim);
  headlamps(k, 2.26f, 1.1f, 1.75f);
}

// Front pair first, negative x before positive, each centred at height r so that the tyre touches
// y = 0. A track of 1.9 and a base of 3.6 give x = -0.95 and 0.95, z = 1.8 and -1.8.
std::vector<Wheel> fourWheels(float track, float base, float r, float w) {
  std::vector<Wheel> out;
  for (float z : {base / 2, -base / 2})
    for (float x : {-track / 2, track / 2}) out.push_back({{x, r, z}, r, w});
  return out;
}

// Built on first use and then kept. A row's position is the car's public index. The table must be
// full: a missing row would have a null body function, which makeAssets calls.
const std::array<Model, kSecondSetCarCount>& models() {
  static const std::array<Model, kSecondSetCarCount> m = {{
      {Color(0.78f, 0.12f, 0.1f), Color(0.15f, 0.15f, 0.16f), fourWheels(1.9f, 3.6f, 0.5f, 0.4f),
       truckBody},
      {Color(0.78f, 0.66f, 0.42f), Color(0.18f, 0.17f, 0.14f), fourWheels(2.0f, 2.6f, 0.52f, 0.45f),
       combatBody},
      {Color(0.1f, 0.45f, 0.85f),
       Color(0.12f, 0.12f, 0.14f),
       {{{0, 0.3f, 1.05f}, 0.3f, 0.18f},
        {{-0.6f, 0.32f, -0.8f}, 0.32f, 0.2f},
        {{0.6f, 0.32f, -0.8f}, 0.32f, 0.2f}},
       scooterBody},
      {Color(0.3f, 0.36f, 0.2f), Color(0.36f, 0.33f, 0.22f), fourWheels(1.6f, 2.4f, 0.42f, 0.32f),
       armyBody},
      {Color(0.72f, 0.62f, 0.42f), Color(0.1f, 0.1f, 0.1f), fourWheels(2.1f, 3.2f, 0.5f, 0.45f),
       hummerBody},
  }};
  return m;
}

struct Assets {
  std::vector<Material> parts;
  Material tyre, rim;
  Mesh body;
  std::vector<Mesh> wheels;
  // A new Assets has nothing for the loops to reject, so the checks in the last line are what mark
  // it as not built yet.
  bool valid() const {
    for (const auto& p : parts)
      if (!p.valid()) return false;
    for (const auto& w : wheels)
      if (!w.valid()) return false;
    return parts.size() == kParts && tyre.valid() && rim.valid() && body.valid() && !wheels.empty();
  }
};

Mesh wheelMesh(const Wheel& w, const std::string& name) {
  Quat axle = Quat::euler(0, 0, 90);
  MeshKit k;
  k.add(Shape::Cylinder, {}, {2 * w.radius, w.width / 2, 2 * w.radius}, axle, 0);
  // The rim is smaller across but has 0.01 more axial scale, so it shows through the tyre's flat
  // sides. The box below is the one piece not round about the axle, so it makes turning visible.
  k.add(Shape::Cylinder, {}, {1.2f * w.radius, w.width / 2 + 0.01f, 1.2f * w.radius}, axle, 1);
  k.add(Shape::Box, {}, {w.width + 0.04f, 0.16f * w.radius, 1.1f * w.radius}, {}, 0);
  return k.build(name);
}

Assets makeAssets(int index) {
  const Model& m = models()[static_cast<size_t>(index)];
  const std::string p = std::string("SecondCar") + std::to_string(index);
  Assets a;
  a.parts = {props::lit(p + "Paint", m.paint), props::lit(p + "Trim", m.trim),
             props::lit(p + "Chrome", Color(0.85f, 0.86f, 0.88f)),
             Material::create("Unlit", p + "Lamp"),
             props::lit(p + "Glass", Color(0.16f, 0.24f, 0.32f, 0.6f))};
  a.parts[kLamp].setMainColor(Color(1.0f, 0.96f, 0.78f));
  a.parts[kGlass].setAlphaBlended(true);
  a.parts[kGlass].setRenderQueue(sb::render::kQueueTransparent);
  a.tyre = props::lit(p + "Tyre", Color(0.07f, 0.07f, 0.07f));
  a.rim = props::lit(p + "Rim", Color(0.6f, 0.6f, 0.62f));
  MeshKit body;
  m.body(body);
  // Every part gets a sub-mesh, so the materials line up with the parts.
  for (int part = 0; part < kParts; ++part) box(body, {0, 0.5f, 0}, {0.01f, 0.01f, 0.01f}, part);
  a.body = body.build(p + "Body");
  for (size_t w = 0; w < m.wheels.size(); ++w)
    a.wheels.push_back(wheelMesh(m.wheels[w], p + "Wheel" + std::to_string(w)));
  return a;
}

const Assets& assets(int index) {
  static std::array<Assets, kSecondSetCarCount> cache;
  auto& a = cache[static_cast<size_t>(index)];
  // An entry is made on first request and made again if one of its meshes or materials is no
  // longer valid. The index must already be checked.
  if (!a.valid()) a = makeAssets(index);
  return a;
}

}  // namespace

// The range is checked before anything is created, so a bad index leaves no half-built model. The
// result is a root with Body and Wheel0 onwards as children.
Object buildSecondSetCarModel(int index, Object parent) {
  if (index < 0 || index >= kSecondSetCarCount)
    throw sb::IndexError("second-set car " + std::to_string(index) + " outside 0.." +
                         std::to_string(kSecondSetCarCount - 1));
  const Model& m = models()[static_cast<size_t>(index)];
  const Assets& a = assets(index);
  Object root = Object::create("Model", parent);
  Object body = Object::create("Body", root);
  auto& r = body.add<sb::render::MeshRenderer>();
  r.mesh = a.body;
  r.setSharedMaterials(a.parts);
  // Each wheel mesh is centred on its own origin and placed by its object, so turning the object
  // about x spins the wheel in place.
  for (size_t w = 0; w < m.wheels.size(); ++w) {
    Object wheel = Object::create("Wheel" + std::to_string(w), root);
    auto& wr = wheel.add<sb::render::MeshRenderer>();
    wr.mesh = a.wheels[w];
    wr.setSharedMaterials({a.tyre, a.rim});
    wheel.transform().setLocalPosition(m.wheels[w].center);
  }
  return root;
}

}  // namespace seabed
