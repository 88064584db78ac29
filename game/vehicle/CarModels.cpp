#include "game/vehicle/CarModels.h"

#include <algorithm>
#include <array>
#include <map>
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

// Sub-meshes of a body or cabin mesh, one material each.
enum Slot { kPaint, kTrim, kChrome, kLamp, kGlass, kSlots };

// The materials of one car: body slots, wheel parts, steering wheel, back light.
struct CarMaterials {
  std::array<Material, kSlots> body;
  Material tyre, rim, backLight;
  // Tells assets() whether the set can be reused; a single invalid material is enough to have the
  // whole car's assets made again.
  bool valid() const {
    for (const auto& m : body)
      if (!m.valid()) return false;
    return tyre.valid() && rim.valid() && backLight.valid();
  }
};

CarMaterials makeMaterials(const CarTuning& s) {
  const std::string p = s.id;
  CarMaterials m;
  m.body[kPaint] = props::lit(p + "Paint", s.paint);
  m.body[kTrim] = props::lit(p + "Trim", s.trim);
  m.body[kChrome] = props::lit(p + "Chrome", Color(0.64f, 0.66f, 0.70f));
  m.body[kLamp] = Material::create("Unlit", p + "Lamp");
  m.body[kLamp].setMainColor(Color(1.0f, 0.96f, 0.78f));
  m.body[kGlass] = props::lit(p + "Glass", Color(0.16f, 0.24f, 0.32f, 0.55f));
  m.body[kGlass].setAlphaBlended(true);
  m.body[kGlass].setRenderQueue(sb::render::kQueueTransparent);
  m.tyre = props::lit(p + "Tyre", Color(0.07f, 0.07f, 0.07f));
  m.rim = s.paintedRims ? m.body[kPaint] : m.body[kChrome];
  m.backLight = Material::create("Particle", p + "BackLight");
  m.backLight.setColor("_TintColor", Color(1.0f, 0.06f, 0.03f, 0.5f));
  m.backLight.setFloat("_Soft", 0.35f);
  return m;
}

// Shared meshes and materials per car, made once and kept for the run.
struct CarAssets {
  CarMaterials materials;
  Mesh body, cabin, wheel, steeringWheel, lamp;
  bool valid() const {
    return materials.valid() && body.valid() && cabin.valid() && wheel.valid() &&
           steeringWheel.valid() && lamp.valid();
  }
};

// ---- Body and cabin details per car ----

void commonBody(const CarTuning& s, MeshKit& k) {
  Vec3 c = s.bodyCenter, z = s.bodySize;
  float bottom = c.y - z.y / 2, front = c.z + z.z / 2, rear = c.z - z.z / 2;
  k.add(Shape::Box, c, z, Quat::identity(), kPaint);
  // Bumpers.
  k.add(Shape::Box, {0, bottom + 0.1f, front + 0.06f}, {z.x + 0.04f, 0.18f, 0.14f}, {}, kTrim);
  k.add(Shape::Box, {0, bottom + 0.1f, rear - 0.06f}, {z.x + 0.04f, 0.18f, 0.14f}, {}, kTrim);
  // Headlamps and a grille.
  float lampY = c.y + z.y * 0.15f;
  for (float side : {-1.0f, 1.0f})
    k.add(Shape::Box, {side * (z.x / 2 - 0.3f), lampY, front + 0.01f}, {0.3f, 0.14f, 0.04f}, {},
          kLamp);
  k.add(Shape::Box, {0, lampY, front + 0.01f}, {z.x * 0.35f, 0.16f, 0.03f}, {}, kTrim);
  // Under-body between the axles.
  k.add(Shape::Box, {0, bottom - 0.04f, s.axleZ},
        {s.track - s.wheelWidth - 0.1f, 0.1f, s.wheelbase}, {}, kTrim);
  // Wheel arches over the wheels.
  for (bool front : {true, false})
    for (bool left : {true, false}) {
      Vec3 w = s.wheelCenter(front, left);
      float top = std::max(w.y + s.wheelRadius + 0.06f, c.y + z.y / 2 - 0.04f);
      k.add(Shape::Box, {w.x, top, w.z}, {s.wheelWidth + 0.12f, 0.07f, 2 * s.wheelRadius + 0.3f},
            {}, kTrim);
    }
}

// A closed cabin: glass all round under a painted roof on four pillars.
void closedCabin(const CarTuning& s, MeshKit& k) {
  Vec3 c = s.cabinCenter, z = s.cabinSize;
  float top = c.y + z.y / 2;
  k.add(Shape::Box, {c.x, c.y - 0.03f, c.z}, {z.x - 0.06f, z.y - 0.06f, z.z - 0.06f}, {}, kGlass);
  k.add(Shape::Box, {c.x, top - 0.04f, c.z}, {z.x, 0.08f, z.z}, {}, kPaint);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      k.add(Shape::Box, {sx * (z.x / 2 - 0.04f), c.y, c.z + sz * (z.z / 2 - 0.04f)},
            {0.08f, z.y, 0.08f}, {}, kPaint);
}

// The dashboard in front of the driver, seen from the interior view.
void dashboard(const CarTuning& s, MeshKit& k) {
  float y = s.steeringWheel.y - 0.12f;
  k.add(Shape::Box, {0, y, s.steeringWheel.z + 0.28f}, {s.cabinSize.x - 0.1f, 0.22f, 0.3f}, {},
        kTrim);
}

// Tubes between corner points of a box: a roll cage or roll bar.
void tube(MeshKit& k, Vec3 a, Vec3 b, float thick, int slot) {
  // A tube is a square bar whose length lies on its local Z axis, which lookRotation turns onto
  // the line from a to b. The two points must differ, as a zero vector has no direction to turn
  // to.
  Vec3 d = b - a;
  float len = d.length();
  k.add(Shape::Box, (a + b) * 0.5f, {thick, thick, len}, Quat::lookRotation(d, Vec3::right()),
        slot);
}

void dozerDetails(const CarTuning& s, MeshKit& body, MeshKit& cabin) {
  float front = s.bodyCenter.z + s.bodySize.z / 2;
  // Push blade on two arms: painted, with a dark steel cutting edge along its foot.
  body.add(Shape::Box, {0, 0.62f, front + 0.5f}, {s.track + 0.7f, 0.72f, 0.1f},
           Quat::euler(-12, 0, 0), kPaint);
  body.add(Shape::Box, {0, 0.29f, front + 0.58f}, {s.track + 0.74f, 0.1f, 0.12f},
           Quat::euler(-12, 0, 0), kTrim);
  for (float side : {-0.55f, 0.55f})
    body.add(Shape::Box, {side, 0.55f, front + 0.22f}, {0.12f, 0.12f, 0.5f}, {}, kTrim);
  closedCabin(s, cabin);
  Vec3 c = s.cabinCenter, z = s.cabinSize;
  // Exhaust stack and a roof beacon.
  body.add(Shape::Cylinder, {0.7f, c.y + 0.1f, c.z - z.z / 2 - 0.1f}, {0.12f, 0.5f, 0.12f}, {},
           kTrim);
  cabin.add(Shape::Cylinder, {0, c.y + z.y / 2 + 0.06f, c.z}, {0.16f, 0.05f, 0.16f}, {}, kLamp);
}

void jeepDetails(const CarTuning& s, MeshKit& body, MeshKit& cabin) {
  Vec3 c = s.cabinCenter, z = s.cabinSize;
  float base = c.y - z.y / 2, top = c.y + z.y / 2, fz = c.z + z.z / 2, rz = c.z - z.z / 2;
  // Windscreen in its frame.
  cabin.add(Shape::Box, {0, base + z.y * 0.45f, fz}, {z.x - 0.1f, z.y * 0.75f, 0.03f},
            Quat::euler(-15, 0, 0), kGlass);
  tube(cabin, {-z.x / 2, base, fz}, {-z.x / 2, top - 0.08f, fz - 0.1f}, 0.06f, kTrim);
  tube(cabin, {z.x / 2, base, fz}, {z.x / 2, top - 0.08f, fz - 0.1f}, 0.06f, kTrim);
  tube(cabin, {-z.x / 2, top - 0.08f, fz - 0.1f}, {z.x / 2, top - 0.08f, fz - 0.1f}, 0.06f, kTrim);
  // Roll bar behind the seats.
  tube(cabin, {-z.x / 2 + 0.05f, base, rz}, {-z.x / 2 + 0.05f, top, rz}, 0.08f, kChrome);
  tube(cabin, {z.x / 2 - 0.05f, base, rz}, {z.x / 2 - 0.05f, top, rz}, 0.08f, kChrome);
  tube(cabin, {-z.x / 2 + 0.05f, top, rz}, {z.x / 2 - 0.05f, top, rz}, 0.08f, kChrome);
  // Seats.
  for (float sx : {-0.38f, 0.38f}) {
    cabin.add(Shape::Box, {sx, base + 0.12f, c.z - 0.2f}, {0.5f, 0.2f, 0.5f}, {}, kTrim);
    cabin.add(Shape::Box, {sx, base + 0.4f, c.z - 0.48f}, {0.5f, 0.6f, 0.12f}, {}, kTrim);
  }
  // Spare wheel on the tailgate.
  float rear = s.bodyCenter.z - s.bodySize.z / 2;
  body.add(Shape::Cylinder, {0, s.bodyCenter.y + 0.1f, rear - 0.16f}, {0.7f, 0.11f, 0.7f},
           Quat::euler(90, 0, 0), kTrim);
}

void stuntDetails(const CarTuning& s, MeshKit& body, MeshKit& cabin) {
  Vec3 c = s.cabinCenter, z = s.cabinSize;
  float base = c.y - z.y / 2, top = c.y + z.y / 2;
  float hx = z.x / 2 - 0.04f, fz = c.z + z.z / 2, rz = c.z - z.z / 2;
  // Roll cage: four posts and the top rails.
  for (float sx : {-hx, hx}) {
    tube(cabin, {sx, base, fz}, {sx, top, fz - 0.25f}, 0.07f, kTrim);
    tube(cabin, {sx, base, rz}, {sx, top, rz}, 0.07f, kTrim);
    tube(cabin, {sx, top, fz - 0.25f}, {sx, top, rz}, 0.07f, kTrim);
  }
  tube(cabin, {-hx, top, fz - 0.25f}, {hx, top, fz - 0.25f}, 0.07f, kTrim);
  tube(cabin, {-hx, top, rz}, {hx, top, rz}, 0.07f, kTrim);
  tube(cabin, {-hx, top, rz}, {hx, top, fz - 0.25f}, 0.05f, kTrim);
  cabin.add(Shape::Box, {0, base + z.y * 0.45f, fz}, {z.x - 0.1f, z.y * 0.7f, 0.03f},
            Quat::euler(-20, 0, 0), kGlass);
  for (float sx : {-0.38f, 0.38f}) {
    cabin.add(Shape::Box, {sx, base + 0.12f, c.z - 0.1f}, {0.48f, 0.2f, 0.5f}, {}, kTrim);
    cabin.add(Shape::Box, {sx, base + 0.42f, c.z - 0.38f}, {0.48f, 0.62f, 0.12f}, {}, kTrim);
  }
  // Lamp bar over the screen and a white racing stripe.
  for (float sx : {-0.45f, -0.15f, 0.15f, 0.45f})
    cabin.add(Shape::Box, {sx, top + 0.06f, fz - 0.25f}, {0.2f, 0.12f, 0.08f}, {}, kLamp);
  body.add(Shape::Box, {0, s.bodyCenter.y + s.bodySize.y / 2 + 0.005f, s.bodyCenter.z},
           {0.3f, 0.01f, s.bodySize.z}, {}, kChrome);
}

void houndDetails(const CarTuning& s, MeshKit& body, MeshKit& cabin) {
  closedCabin(s, cabin);
  float top = s.bodyCenter.y + s.bodySize.y / 2, rear = s.bodyCenter.z - s.bodySize.z / 2;
  // Sloped nose and rear wing on two posts.
  body.add(Shape::Ramp, {0, top, s.cabinCenter.z + s.cabinSize.z / 2 + 0.35f},
           {s.cabinSize.x, 0.14f, 0.7f}, Quat::euler(0, 180, 0), kPaint);
  body.add(Shape::Box, {0, top + 0.28f, rear + 0.2f}, {1.7f, 0.05f, 0.32f}, {}, kTrim);
  for (float sx : {-0.55f, 0.55f})
    body.add(Shape::Box, {sx, top + 0.13f, rear + 0.2f}, {0.06f, 0.26f, 0.12f}, {}, kTrim);
  // Twin stripes and side skirts.
  for (float sx : {-0.18f, 0.18f})
    body.add(Shape::Box, {sx, top + 0.005f, s.bodyCenter.z}, {0.12f, 0.01f, s.bodySize.z}, {},
             kChrome);
  for (float sx : {-1.0f, 1.0f})
    body.add(Shape::Box, {sx * (s.bodySize.x / 2 + 0.02f), s.bodyCenter.y - 0.12f, 0},
             {0.05f, 0.1f, s.wheelbase - 2 * s.wheelRadius - 0.2f}, {}, kTrim);
}

void climberDetails(const CarTuning& s, MeshKit& body, MeshKit& cabin) {
  closedCabin(s, cabin);
  Vec3 c = s.cabinCenter, z = s.cabinSize;
  float front = s.bodyCenter.z + s.bodySize.z / 2, bodyTop = s.bodyCenter.y + s.bodySize.y / 2;
  // Bull bar.
  for (float sx : {-0.6f, 0.6f})
    tube(body, {sx, s.bodyCenter.y - 0.3f, front + 0.2f}, {sx, bodyTop + 0.1f, front + 0.12f},
         0.07f, kChrome);
  tube(body, {-0.6f, bodyTop + 0.1f, front + 0.12f}, {0.6f, bodyTop + 0.1f, front + 0.12f}, 0.07f,
       kChrome);
  tube(body, {-0.6f, s.bodyCenter.y, front + 0.17f}, {0.6f, s.bodyCenter.y, front + 0.17f}, 0.07f,
       kChrome);
  // Roof lamps and a snorkel.
  cabin.add(Shape::Box, {0, c.y + z.y / 2 + 0.04f, c.z + z.z / 2 - 0.15f}, {1.3f, 0.06f, 0.1f}, {},
            kTrim);
  for (float sx : {-0.48f, -0.16f, 0.16f, 0.48f})
    cabin.add(Shape::Cylinder, {sx, c.y + z.y / 2 + 0.13f, c.z + z.z / 2 - 0.12f},
              {0.16f, 0.06f, 0.16f}, Quat::euler(90, 0, 0), kLamp);
  body.add(Shape::Cylinder, {z.x / 2 + 0.08f, c.y, c.z + z.z / 2 + 0.2f}, {0.12f, 0.55f, 0.12f}, {},
           kTrim);
}

void pickupDetails(const CarTuning& s, MeshKit& body, MeshKit& cabin) {
  closedCabin(s, cabin);
  Vec3 c = s.cabinCenter, z = s.cabinSize;
  float bodyTop = s.bodyCenter.y + s.bodySize.y / 2, rear = s.bodyCenter.z - s.bodySize.z / 2;
  float bedFront = c.z - z.z / 2 - 0.05f, bedLen = bedFront - rear;
  // Bed walls round the open bed, a white roof panel and a roll bar.
  float wallH = 0.35f, hx = s.bodySize.x / 2 - 0.04f;
  for (float sx : {-hx, hx})
    body.add(Shape::Box, {sx, bodyTop + wallH / 2, rear + bedLen / 2}, {0.08f, wallH, bedLen}, {},
             kPaint);
  body.add(Shape::Box, {0, bodyTop + wallH / 2, rear + 0.04f}, {2 * hx, wallH, 0.08f}, {}, kPaint);
  body.add(Shape::Box, {0, bodyTop + 0.005f, rear + bedLen / 2}, {2 * hx - 0.1f, 0.01f, bedLen}, {},
           kTrim);
  cabin.add(Shape::Box, {0, c.y + z.y / 2 + 0.005f, c.z}, {z.x - 0.1f, 0.02f, z.z - 0.1f}, {},
            kChrome);
  float barZ = bedFront - 0.25f, barTop = c.y + z.y / 2 + 0.1f;
  tube(body, {-hx, bodyTop, barZ}, {-hx, barTop, barZ}, 0.08f, kChrome);
  tube(body, {hx, bodyTop, barZ}, {hx, barTop, barZ}, 0.08f, kChrome);
  tube(body, {-hx, barTop, barZ}, {hx, barTop, barZ}, 0.08f, kChrome);
}

// ---- The second showroom's cars: whole bodies of their own ----

void box(MeshKit& k, Vec3 c, Vec3 size, int slot, Quat q = Quat::identity()) {
  k.add(Shape::Box, c, size, q, slot);
}

// Headlamps on the front face at z, y; `apart` between their centres.
void headlamps(MeshKit& k, float z, float y, float apart) {
  for (float sx : {-1.0f, 1.0f}) box(k, {sx * apart / 2, y, z}, {0.28f, 0.16f, 0.04f}, kLamp);
}

void boxTruckDetails(const CarTuning&, MeshKit& k, MeshKit&) {
  box(k, {0, 0.75f, 0}, {2.1f, 0.35f, 5.6f}, kTrim);         // chassis
  box(k, {0, 1.45f, 1.9f}, {2.1f, 1.3f, 1.6f}, kPaint);      // cab
  box(k, {0, 1.85f, 2.72f}, {1.9f, 0.55f, 0.05f}, kGlass);   // windscreen
  box(k, {0, 2.15f, -0.9f}, {2.3f, 2.3f, 3.8f}, kChrome);    // cargo box
  box(k, {0, 3.32f, -0.9f}, {2.32f, 0.06f, 3.82f}, kPaint);  // roof stripe
  box(k, {0, 1.25f, -0.9f}, {2.34f, 0.18f, 3.84f}, kPaint);  // side stripe
  box(k, {0, 0.6f, 2.78f}, {2.2f, 0.22f, 0.14f}, kChrome);   // bumper
  box(k, {0, 1.05f, 2.72f}, {1.1f, 0.4f, 0.04f}, kTrim);     // grille
  headlamps(k, 2.73f, 1.05f, 1.6f);
  k.add(Shape::Cylinder, {1.12f, 2.3f, 1.2f}, {0.14f, 0.7f, 0.14f}, {}, kTrim);  // exhaust
}

void combatDetails(const CarTuning&, MeshKit& k, MeshKit&) {
  box(k, {0, 0.85f, 0}, {1.9f, 0.5f, 3.8f}, kPaint);
  k.add(Shape::Ramp, {0, 1.1f, 1.45f}, {1.8f, 0.35f, 0.9f}, Quat::euler(0, 180, 0), kPaint);
  for (float sx : {-0.85f, 0.85f}) {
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

void scooterDetails(const CarTuning&, MeshKit& k, MeshKit&) {
  box(k, {0, 0.55f, -0.1f}, {1.2f, 0.3f, 2.2f}, kPaint);
  k.add(Shape::Sphere, {0, 1.35f, -0.05f}, {1.25f, 1.3f, 1.7f}, {}, kGlass);
  k.add(Shape::Sphere, {0, 1.95f, -0.1f}, {1.1f, 0.25f, 1.4f}, {}, kPaint);
  box(k, {0, 0.9f, 0.95f}, {0.5f, 0.6f, 0.3f}, kPaint);                       // front fork
  box(k, {0, 1.5f, 0.85f}, {0.9f, 0.06f, 0.06f}, kChrome);                    // handlebar
  k.add(Shape::Sphere, {0, 1.15f, 1.12f}, {0.28f, 0.28f, 0.12f}, {}, kLamp);  // headlamp
  box(k, {0, 0.95f, -0.65f}, {1.0f, 0.35f, 0.7f}, kTrim);                     // seat
  box(k, {0, 0.75f, -1.25f}, {1.1f, 0.4f, 0.3f}, kChrome);                    // luggage rack
}

void armyDetails(const CarTuning&, MeshKit& k, MeshKit&) {
  box(k, {0, 0.85f, 0}, {1.75f, 0.6f, 3.7f}, kPaint);
  box(k, {0, 1.4f, 0.55f}, {1.6f, 0.55f, 0.04f}, kGlass, Quat::euler(-10, 0, 0));
  box(k, {0, 1.5f, -0.75f}, {1.7f, 0.8f, 1.8f}, kTrim);    // canvas top
  box(k, {0, 1.15f, 1.2f}, {1.5f, 0.06f, 1.1f}, kPaint);   // bonnet
  box(k, {0, 1.16f, 1.2f}, {0.5f, 0.02f, 0.5f}, kChrome);  // white star
  k.add(Shape::Cylinder, {0, 1.0f, -1.95f}, {0.75f, 0.12f, 0.75f}, Quat::euler(90, 0, 0), kTrim);
  for (float sx : {-0.98f, 0.98f}) box(k, {sx, 1.1f, 0}, {0.12f, 0.08f, 2.6f}, kTrim);  // rails
  box(k, {0.7f, 1.6f, 0.9f}, {0.04f, 1.2f, 0.04f}, kTrim);                              // aerial
  headlamps(k, 1.86f, 0.95f, 1.1f);
}

void hummerDetails(const CarTuning&, MeshKit& k, MeshKit&) {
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

using Details = void (*)(const CarTuning&, MeshKit&, MeshKit&);

// The details of a body, and whether it stands on the shared painted body box
// with bumpers, lamps and arches (the first showroom's cars) or is whole in itself.
struct BodyPlan {
  Details details;
  bool commonBody;
};

BodyPlan planOf(CarBody b) {
  switch (b) {
    case CarBody::Dozer:
      return {dozerDetails, true};
    case CarBody::Jeep:
      return {jeepDetails, true};
    case CarBody::StuntJeep:
      return {stuntDetails, true};
    case CarBody::Hound:
      return {houndDetails, true};
    case CarBody::Climber:
      return {climberDetails, true};
    case CarBody::Pickup:
      return {pickupDetails, true};
    case CarBody::BoxTruck:
      return {boxTruckDetails, false};
    case CarBody::CombatBuggy:
      return {combatDetails, false};
    case CarBody::Scooter:
      return {scooterDetails, false};
    case CarBody::ArmyJeep:
      return {armyDetails, false};
    case CarBody::Hummer:
      return {hummerDetails, false};
  }
  return {dozerDetails, true};
}

// A wheel with its axle along X: tyre, rim and two spokes so the spin shows.
Mesh wheelMesh(const CarTuning& s) {
  float r = s.wheelRadius, w = s.wheelWidth;
  Quat axleX = Quat::euler(0, 0, 90);
  MeshKit k;
  k.add(Shape::Cylinder, {}, {2 * r, w / 2, 2 * r}, axleX, 0);
  k.add(Shape::Cylinder, {}, {1.3f * r, w / 2 + 0.01f, 1.3f * r}, axleX, 1);
  k.add(Shape::Box, {}, {w + 0.04f, 0.16f * r, 1.2f * r}, {}, 0);
  k.add(Shape::Box, {}, {w + 0.04f, 1.2f * r, 0.16f * r}, {}, 0);
  return k.build(std::string(s.id) + "Wheel");
}

// A steering wheel facing along its local Y axis: rim, hub and three spokes.
Mesh steeringWheelMesh(const CarTuning& s) {
  const float radius = 0.18f;
  const int segments = 12;
  MeshKit k;
  for (int n = 0; n < segments; ++n) {
    float a = 360.0f / segments * n;
    Quat q = Quat::euler(0, a, 0);
    k.add(Shape::Box, q * Vec3{0, 0, radius}, {2 * radius * 0.27f, 0.035f, 0.035f}, q, 0);
  }
  k.add(Shape::Cylinder, {}, {0.09f, 0.03f, 0.09f}, {}, 0);
  for (float a : {90.0f, 180.0f, 270.0f}) {
    Quat q = Quat::euler(0, a, 0);
    k.add(Shape::Box, q * Vec3{0, 0, radius / 2}, {0.03f, 0.02f, radius}, q, 0);
  }
  return k.build(std::string(s.id) + "SteeringWheel");
}

CarAssets makeAssets(const CarTuning& s) {
  CarAssets a;
  a.materials = makeMaterials(s);
  MeshKit body, cabin;
  const BodyPlan plan = planOf(s.body);
  if (plan.commonBody) commonBody(s, body);
  dashboard(s, cabin);
  plan.details(s, body, cabin);
  // Every slot gets a sub-mesh, so the materials line up with the slots.
  for (int slot = 0; slot < kSlots; ++slot) {
    body.add(Shape::Box, s.bodyCenter, {0.01f, 0.01f, 0.01f}, {}, slot);
    cabin.add(Shape::Box, s.bodyCenter, {0.01f, 0.01f, 0.01f}, {}, slot);
  }
  const std::string p = s.id;
  a.body = body.build(p + "Body");
  a.cabin = cabin.build(p + "Cabin");
  a.wheel = wheelMesh(s);
  a.steeringWheel = steeringWheelMesh(s);
  a.lamp = Mesh::primitive(Shape::Quad);
  return a;
}

// Made once per car and kept for the run.
const CarAssets& assets(const CarTuning& s) {
  static std::map<std::string, CarAssets> cache;
  CarAssets& a = cache[s.id];
  if (!a.valid()) a = makeAssets(s);
  return a;
}

Object meshObject(const std::string& name, Object parent, Mesh mesh,
                  std::vector<Material> materials) {
  Object o = Object::create(name, parent);
  auto& r = o.add<sb::render::MeshRenderer>();
  r.mesh = mesh;
  // The list is matched to the mesh by position, the first material going to sub-mesh 0, so it has
  // to follow the slot order used when the mesh was built.
  r.setSharedMaterials(std::move(materials));
  return o;
}

}  // namespace

Object buildCarModel(const CarTuning& s, Object parent) {
  const CarAssets& a = assets(s);
  std::vector<Material> slots(a.materials.body.begin(), a.materials.body.end());

  Object root = Object::create("Model", parent);
  meshObject("Body", root, a.body, slots);
  meshObject("Cabin", root, a.cabin, slots);

  const char* names[2][2] = {{"WheelRR", "WheelRL"}, {"WheelFR", "WheelFL"}};
  for (bool front : {true, false})
    for (bool left : {true, false}) {
      Object w = meshObject(names[front][left], root, a.wheel, {a.materials.tyre, a.materials.rim});
      w.transform().setLocalPosition(s.wheelCenter(front, left));
    }

  float rear = s.bodyCenter.z - s.bodySize.z / 2 - 0.01f;  // on the tail, facing back
  float lampY = s.bodyCenter.y + s.bodySize.y * 0.2f;
  for (bool left : {true, false}) {
    Object l =
        meshObject(left ? "BackLightL" : "BackLightR", root, a.lamp, {a.materials.backLight});
    l.transform().setLocalPosition({(left ? -1 : 1) * (s.bodySize.x / 2 - 0.25f), lampY, rear});
    l.transform().setLocalScale({0.32f, 0.16f, 1});
  }

  Object wheel = meshObject("SteeringWheel", root, a.steeringWheel, {a.materials.body[kTrim]});
  wheel.transform().setLocalPosition(s.steeringWheel);
  wheel.transform().setLocalRotation(Quat::euler(-60, 0, 0));  // face tipped back to the driver
  return root;
}

}  // namespace seabed
