#include "game/scenes/YardScene.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/YardPanel.h"
#include "game/scenes/YardVehicles.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/CameraDefault.h"
#include "game/vehicle/Car_Props.h"
#include "game/vehicle/DialFace.h"
#include "game/vehicle/DialNeedle.h"
#include "game/vehicle/GUIController.h"
#include "game/vehicle/GUIManager.h"
#include "game/vehicle/Props.h"
#include "game/vehicle/VehicleChanger.h"

namespace seabed {

namespace {

using sb::Color;
using sb::Object;
using sb::Quat;
using sb::Vec2;
using sb::Vec3;
using sb::ui::Anchor;
using Shape = sb::render::PrimitiveShape;
namespace render = sb::render;
using yard::VehicleKind;

// A box: drawn, and solid unless told otherwise.
Object block(const std::string& name, Object parent, Vec3 pos, Vec3 size, const render::Material& m,
             Quat rot = Quat::identity(), bool solid = true) {
  // The size goes into the object's scale, so the unit box mesh and the collider, left at its own
  // default size, both follow it. Anything parented to a block would be scaled as well.
  Object o = Object::create(name, parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalRotation(rot);
  o.transform().setLocalScale(size);
  o.add<render::MeshRenderer>(render::Mesh::primitive(Shape::Box), m);
  if (solid) o.add<sb::BoxCollider>();
  return o;
}

void skyAndLight() {
  props::skyAndSun({.name = "Yard sky",
                    .sky = {{0.3f, 0.55f, 0.88f}, {0.86f, 0.9f, 0.94f}, {0.3f, 0.32f, 0.3f}},
                    .haze = {{0.42f, 0.44f, 0.48f}, {0.84f, 0.88f, 0.92f}, 0.004f},
                    .sun = {{1.0f, 0.96f, 0.88f}, 1.1f, {50, -30, 0}}});
}

// The ground, its markings and the fence round it.
void ground(Object root) {
  const auto asphalt = props::lit("Yard asphalt", Color(0.3f, 0.31f, 0.33f));
  const auto paint = props::lit("Yard paint", Color(0.95f, 0.93f, 0.85f));
  const auto fence = props::lit("Yard fence", Color(0.85f, 0.55f, 0.12f));
  block("Ground", root, {0, -0.5f, 80}, {160, 1, 300}, asphalt);
  for (float x : {-15.0f, -5.0f, 5.0f, 15.0f})
    block("BayLine", root, {x, 0.01f, 0}, {0.15f, 0.02f, 12}, paint, {}, false);
  for (int i = 0; i < 24; ++i)
    block("Dash", root, {-30, 0.01f, -20 + 10.0f * static_cast<float>(i)}, {0.2f, 0.02f, 4}, paint,
          {}, false);
  block("FenceN", root, {0, 0.6f, 230}, {160, 1.2f, 0.6f}, fence);
  block("FenceS", root, {0, 0.6f, -70}, {160, 1.2f, 0.6f}, fence);
  block("FenceE", root, {80, 0.6f, 80}, {0.6f, 1.2f, 300}, fence);
  block("FenceW", root, {-80, 0.6f, 80}, {0.6f, 1.2f, 300}, fence);
}

// Ramp, slope with plateau, slalom and low wall.
void testPieces(Object root) {
  const auto ramp = props::lit("Yard ramp", Color(0.8f, 0.22f, 0.16f));
  const auto concrete = props::lit("Yard concrete", Color(0.7f, 0.7f, 0.68f));
  const auto cone = props::lit("Yard cone", Color(1.0f, 0.45f, 0.05f));
  const auto wall = props::lit("Yard wall", Color(0.9f, 0.85f, 0.2f));
  // A kicker ramp: a tilted slab rising to 1.3 m.
  block("Ramp", root, {-40, 0.1f, 45}, {6, 1, 9}, ramp, Quat::euler(-12, 0, 0));
  // The slope: 8 degrees up to a plateau 4 m high, and down the far side.
  const float up = 8, len = 30, rise = 4.17f;
  block("Slope", root, {0, rise / 2 - 0.45f, 40}, {10, 1, len + 0.4f}, concrete,
        Quat::euler(-up, 0, 0));
  block("Plateau", root, {0, rise - 0.5f, 40 + len / 2 + 10}, {10, 1, 20.6f}, concrete);
  block("SlopeDown", root, {0, rise / 2 - 0.45f, 40 + len + 20}, {10, 1, len + 0.4f}, concrete,
        Quat::euler(up, 0, 0));
  // The slalom: cones every 9 m, left and right of a line.
  for (int i = 0; i < 8; ++i) {
    Object c = Object::create("Cone" + std::to_string(i), root);
    c.transform().setLocalPosition({30 + (i % 2 ? 1.8f : -1.8f), 0.45f, 10 + 9.0f * i});
    c.transform().setLocalScale({0.5f, 0.45f, 0.5f});
    c.add<render::MeshRenderer>(render::Mesh::primitive(Shape::Cylinder), cone);
    auto& col = c.add<sb::BoxCollider>();
    col.size = {1, 2, 1};
  }
  // A low wall to climb and to bump.
  block("LowWall", root, {-20, 0.2f, -25}, {24, 0.4f, 0.6f}, wall);
}

// The showcase stand: one display model at a time, the arrow keys change it.
void showcase(Object root) {
  const auto stand = props::lit("Yard stand", Color(0.2f, 0.24f, 0.3f));
  Object s = Object::create("Showcase", root);
  s.transform().setLocalPosition({-45, 0, -5});
  s.transform().setLocalRotation(Quat::euler(0, 120, 0));
  Object base = Object::create("Stand", s);
  base.transform().setLocalScale({12, 0.2f, 12});
  base.add<render::MeshRenderer>(render::Mesh::primitive(Shape::Cylinder), stand);
  base.add<sb::BoxCollider>().size = {0.8f, 2, 0.8f};
  auto& manager = s.add<GUIManager>();
  const VehicleKind kinds[] = {VehicleKind::Roadster, VehicleKind::TowTruck, VehicleKind::Carrier};
  const char* names[] = {"ShowRoadster", "ShowTowTruck", "ShowCarrier"};
  for (int i = 0; i < 3; ++i) {
    Object holder = Object::create(names[i], s);
    holder.transform().setLocalPosition({0, 0.2f, 0});
    yard::buildModel(kinds[i], holder);
    manager.bikes.push_back(holder);
  }
}

sb::ui::Button& button(Object parent, const std::string& name, const std::string& text,
                       const fe::Place& p, Color face) {
  auto& b = fe::node(parent, name, p).add<sb::ui::Button>(text);
  b.texture = fe::roundedTexture();
  b.normalColor = face;
  // Three quarters of the face colour with the alpha kept, so a pressed button darkens but doesn't
  // turn more see-through.
  b.pressedColor = Color(face.r * 0.75f, face.g * 0.75f, face.b * 0.75f, face.a);
  b.textColor = fe::colors::kInk;
  b.textSize = 15;
  // The arrow keys steer and the space bar brakes here: no keyboard focus.
  b.navigable = false;
  return b;
}

sb::ui::Label& label(Object parent, const std::string& name, const std::string& text,
                     const fe::Place& p, float size,
                     sb::render::HAlign h = sb::render::HAlign::Center) {
  auto& l = fe::node(parent, name, p).add<sb::ui::Label>(text, size);
  l.hAlign = h;
  l.color = fe::colors::kFoam;
  return l;
}

// The axle button the panel copies for every axle: top-left corner on its pixel.
Object axleButtonTemplate() {
  Object t = Object::create("AxleButtonTemplate");
  auto& rect = t.add<sb::ui::UiRect>(Anchor::TopLeft, Vec2{}, Vec2{170, 30});
  // With the pivot at the top-left corner, a position given to a copy is that of its corner,
  // whatever its size.
  rect.pivot = Vec2{0, 1};
  auto& b = t.add<sb::ui::Button>();
  b.texture = fe::roundedTexture();
  b.normalColor = Color::rgb8(120, 200, 255);
  b.pressedColor = Color::rgb8(80, 150, 210);
  b.navigable = false;
  Object text = Object::create("Text", t);
  auto& l = text.add<sb::ui::Label>("Axle", 14);
  l.color = fe::colors::kInk;
  // The template is only a source for copies, so it is itself kept off the screen.
  t.setActive(false);
  return t;
}

void panel(VehicleChanger& changer) {
  Object canvas = fe::makeCanvas("YardCanvas");
  Object top = fe::node(canvas, "TopBar", {Anchor::Top, {0, 0}, {800, 62}});
  top.add<sb::ui::Image>(fe::colors::kDim).blocksPointer = false;
  label(top, "Title", "VEHICLE YARD", {Anchor::TopLeft, {14, -6}, {300, 28}}, 24,
        sb::render::HAlign::Left);
  label(top, "Help",
        "Tap a vehicle (or NEXT VEHICLE) to drive it.  W A S D drive, Space brakes, Q / E flip "
        "the torque split / ABS.  Drag to look round, wheel to zoom.",
        {Anchor::TopLeft, {14, -36}, {780, 20}}, 12, sb::render::HAlign::Left);

  auto& gui = Object::create("DemoPanel").add<GUIController>();
  gui.canvas = canvas;
  gui.transaxleButtonPrefab = axleButtonTemplate();

  Object meter = fe::node(canvas, "Meter", {Anchor::BottomRight, {-12, 12}, {190, 190}});
  meter.add<DialFace>();
  Object needle = fe::node(meter, "Needle", fe::fill());
  needle.add<DialNeedle>();
  gui.rpmNeedle = needle;
  gui.speedUI =
      sb::Ref<sb::ui::Label>(label(meter, "Speed", "0", {Anchor::Bottom, {0, 38}, {120, 30}}, 28));
  gui.unitUI =
      sb::Ref<sb::ui::Label>(label(meter, "Unit", "km/h", {Anchor::Bottom, {0, 22}, {80, 16}}, 12));
  gui.gearUI =
      sb::Ref<sb::ui::Label>(label(meter, "Gear", "N", {Anchor::Center, {0, 28}, {40, 30}}, 24));
  label(meter, "Rpm", "x1000 rpm", {Anchor::Center, {0, 2}, {100, 14}}, 10);
  auto& name = label(canvas, "VehicleName", "", {Anchor::BottomRight, {-12, 206}, {190, 24}}, 18);

  Object row = fe::node(canvas, "Controls", {Anchor::Bottom, {10, 12}, {470, 40}});
  auto& absB =
      button(row, "ABS", "ABS", {Anchor::Left, {0, 0}, {110, 40}}, Color::rgb8(120, 220, 160));
  absB.addCall(gui, "ToggleAbs", 1);
  auto& awdB =
      button(row, "AWD", "AWD", {Anchor::Left, {120, 0}, {110, 40}}, Color::rgb8(120, 220, 160));
  awdB.addCall(gui, "ToggleAwd", 1);
  button(row, "Reset", "RESET", {Anchor::Left, {240, 0}, {110, 40}}, fe::colors::kGold)
      .addCall(gui, "levelReset");
  button(row, "Title", "TITLE", {Anchor::Left, {360, 0}, {110, 40}}, Color::rgb8(200, 210, 230))
      .addCode([] { sb::scenes::load(ids::kMainMenu); });
  // A phone has no right click: this and a tap on a vehicle choose one.
  button(canvas, "NextVehicle", "NEXT VEHICLE", {Anchor::BottomRight, {-12, 236}, {190, 40}},
         fe::colors::kGold)
      .addCall(changer, "nextVehicle");

  // The drive badge: the shown type's button moves the badge on to the next type.
  Object badges = fe::node(canvas, "Drive", {Anchor::BottomLeft, {12, 12}, {120, 40}});
  auto& props = badges.add<Car_Props>();
  // Which wheels the engine drives; the SPLIT toggle shares the torque between
  // the driven axles.
  const char* texts[] = {"FRONT", "REAR", "ALL"};
  const char* ops[] = {"WheelProps_fwd", "WheelProps_rwd", "WheelProps_awd"};
  Object* slots[] = {&props.fwd, &props.rwd, &props.awd};
  for (int i = 0; i < 3; ++i) {
    auto& b = button(badges, texts[i], std::string("DRIVEN: ") + texts[i], fe::fill(),
                     Color::rgb8(255, 170, 90));
    b.addCall(props, ops[i]);
    *slots[i] = b.object();
  }
  props.wheel_type = 1;

  auto& touches = Object::create("YardPanel").add<YardPanel>();
  touches.panel = sb::Ref<GUIController>(gui);
  touches.badge = sb::Ref<Car_Props>(props);
  touches.absButton = sb::Ref<sb::ui::Button>(absB);
  touches.awdButton = sb::Ref<sb::ui::Button>(awdB);
  touches.nameLabel = sb::Ref<sb::ui::Label>(name);
}

}  // namespace

void buildYardScene() {
  skyAndLight();
  Object root = Object::create("Yard");
  ground(root);
  testPieces(root);
  showcase(root);

  Object roadster = yard::buildVehicle(VehicleKind::Roadster, {-10, 0, 0});
  Object truck = yard::buildVehicle(VehicleKind::TowTruck, {0, 0, 0});
  yard::buildTrailer(truck);
  yard::buildVehicle(VehicleKind::Carrier, {10, 0, 0});

  Object cam = Object::create("Main Camera");
  cam.setTag(ids::kTagMainCamera);
  auto& camera = cam.add<render::Camera>();
  camera.farClip = 600;
  cam.add<sb::audio::AudioListener>();
  auto& orbit = cam.add<CameraDefault>();
  orbit.TargetLookAt = roadster;
  orbit.Distance = 9;
  orbit.DistanceMin = 4;
  orbit.DistanceMax = 22;
  cam.transform().setPosition({-10, 3, -9});
  panel(Object::create("VehicleChanger").add<VehicleChanger>());
}

}  // namespace seabed
