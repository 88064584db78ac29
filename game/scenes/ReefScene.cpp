#include "game/scenes/ReefScene.h"

#include <cmath>
#include <vector>

#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/scenery/FreeCam.h"
#include "game/scenery/TerrainRand.h"
#include "game/scenes/CoursePieces.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/SeaScenery.h"
#include "game/state/Identifiers.h"
#include "game/vehicle/Props.h"

namespace seabed {

namespace {

using sb::Color;
using sb::Object;
using sb::Vec3;
using sb::ui::Anchor;
namespace render = sb::render;

constexpr float kSize = 260;  // metres across the piece of sea
const Color kFog{0.74f, 0.86f, 0.94f};
constexpr float kFogDensity = 0.004f;

void skyAndLight() {
  props::skyAndSun({.name = "Reef sky",
                    .sky = {{0.2f, 0.45f, 0.85f}, {0.78f, 0.88f, 0.95f}, {0.05f, 0.25f, 0.38f}},
                    .haze = {{0.4f, 0.45f, 0.52f}, kFog, kFogDensity},
                    .sun = {{1.0f, 0.96f, 0.88f}, 1.15f, {52, -30, 0}}});
}

// Gentle dunes round the sea floor's height, the same in every run.
float floorHeight(float x, float z) {
  // The waves add up to at most 1.4 m either way (0.7 + 0.45 + 0.25), so the floor stays between
  // kSeabed - 2.0 and kSeabed + 0.8.
  return courses::kSeabed - 0.6f + 0.7f * std::sin(x * 0.071f) * std::cos(z * 0.053f) +
         0.45f * std::sin(x * 0.19f + z * 0.13f) + 0.25f * std::cos(z * 0.31f - x * 0.07f);
}

void seaFloor() {
  constexpr int kCells = 64;
  std::vector<Vec3> v;
  std::vector<sb::Vec2> uv;
  std::vector<int> tri;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      float x = (static_cast<float>(i) / kCells - 0.5f) * kSize;
      float z = (static_cast<float>(j) / kCells - 0.5f) * kSize;
      v.push_back({x, floorHeight(x, z), z});
      uv.push_back({x / 8, z / 8});
    }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      // A row holds 65 vertices, so b is a's neighbour one row further along z. For i = 0, j = 1:
      // a = 65, b = 130, giving the triangles 65, 130, 131 and 65, 131, 66.
      int a = j * (kCells + 1) + i, b = a + kCells + 1;
      tri.insert(tri.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  render::Mesh mesh = render::Mesh::create("Reef floor");
  mesh.setVertices(v);
  mesh.setUVs(uv);
  mesh.setTriangles(tri);
  mesh.recalculateNormals();
  static render::Material sand;
  if (!sand.valid()) {
    sand = render::Material::create("Lit", "Reef sand");
    sand.setMainColor(Color(0.8f, 0.72f, 0.52f));
  }
  Object floor = Object::create("SeaFloor");
  auto& r = floor.add<render::MeshRenderer>(mesh, sand);
  r.ownMesh = true;
  floor.add<TerrainRand>();
}

Object freeCamera() {
  Object cam = Object::create("Main Camera");
  cam.setTag(ids::kTagMainCamera);
  auto& c = cam.add<render::Camera>();
  c.fieldOfView = 60;
  c.farClip = 1500;
  cam.transform().setPosition({0, -5.5f, -30});
  cam.transform().setEulerAngles({8, 0, 0});
  cam.add<FreeCam>();
  // Looks for cameras under the object, so it has to follow the adding of the Camera.
  sea::addCameraLooks(cam);
  return cam;
}

void hud() {
  Object canvas = fe::makeCanvas("ReefCanvas", 0);
  Object tip = fe::node(canvas, "Help", {Anchor::Bottom, {0, 10}, {620, 34}});
  tip.add<sb::ui::Image>(Color(0.02f, 0.06f, 0.1f, 0.55f)).blocksPointer = false;
  fe::node(tip, "Text", {Anchor::Stretch, {0, 0}, {0, 0}})
      .add<sb::ui::Label>("ARROWS / W A S D fly   RIGHT MOUSE turn   LEFT SHIFT fast", 16);
  auto& back =
      fe::node(canvas, "Back", {Anchor::TopLeft, {10, -10}, {110, 44}}).add<sb::ui::Button>("BACK");
  back.textSize = 20;
  back.addCode([] { sb::scenes::load(ids::kMainMenu); });
}

}  // namespace

void buildReefScene() {
  sb::time::setTimeScale(1);  // a frozen screen may have led here
  skyAndLight();
  seaFloor();

  Object surface = Object::create("SeaSurface");
  surface.transform().setPosition({0, courses::kSeaLevel, 0});
  // addWater takes the scale as a tenth of the size: 26 * 10 = 260 m, the floor's own width.
  surface.transform().setLocalScale({kSize / 10, 1, kSize / 10});
  sea::addWater(surface, {kFog, kFogDensity}, 2);

  std::vector<sea::Patch> patches;
  for (int i = 0; i < 9; ++i) {
    // Three columns by three rows: i = 5 gives x = 24, z = 13 and a yaw of 200 degrees.
    float x = (static_cast<float>(i % 3) - 1) * 24, z = (static_cast<float>(i / 3) - 0.5f) * 26;
    patches.push_back({{x, floorHeight(x, z), z}, static_cast<float>(i) * 40, false});
  }
  Object reef = Object::create("Reef");
  sea::addUnderwaterStuff(surface, reef, patches, 2);

  sea::addCloudLayer(140, 1400);
  freeCamera();
  hud();
}

}  // namespace seabed
