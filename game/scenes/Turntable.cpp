#include "game/scenes/Turntable.h"

#include "engine/render/Render.h"
#include "game/frontend/CarRotation.h"
#include "game/frontend/ObjectRotate.h"
#include "game/frontend/cuberotation.h"
#include "game/vehicle/Props.h"

namespace seabed {

namespace {

using sb::Object;
using sb::render::Material;
using sb::render::Mesh;
using sb::render::MeshRenderer;
using sb::render::PrimitiveShape;

// A car on show turns slowly, a turn in 18 s; the studs under it run round three
// times as fast (CarRotation's degree a frame), a ring of lights chasing round it.
constexpr float kShowSpin = 20;
constexpr int kStuds = 12;

Material glowing(const std::string& name, sb::Color c) {
  return props::lit(name, c, c * 0.7f);
}

}  // namespace

Object addTurntable(Object stand, float radius, float height, sb::Color studColor) {
  Object table = Object::create("Turntable", stand);
  table.transform().setLocalPosition({0, height, 0});
  Material m = glowing("TurntableStud", studColor);
  for (int i = 0; i < kStuds; ++i) {
    Object stud = Object::create("Stud" + std::to_string(i), table);
    stud.add<MeshRenderer>(Mesh::primitive(PrimitiveShape::Box), m);
    const float a = 360.0f / kStuds * static_cast<float>(i);
    stud.transform().setLocalRotation(sb::Quat::euler(0, a, 0));
    stud.transform().setLocalPosition(sb::Quat::euler(0, a, 0) * sb::Vec3{0, 0, radius});
    stud.transform().setLocalScale({0.5f, 0.04f, 0.18f});
  }
  table.add<CarRotation>();
  return table;
}

void spinOnShow(Object car) {
  car.add<ObjectRotate>().speed = kShowSpin;
}

Object addDisplayProp(sb::Vec3 position, float size, sb::Color color) {
  Object cube = Object::create("DisplayCube");
  cube.add<MeshRenderer>(Mesh::primitive(PrimitiveShape::Box), glowing("DisplayCube", color));
  cube.transform().setPosition(position);
  cube.transform().setLocalEulerAngles({35, 0, 35});  // on a corner, so its turn shows
  cube.transform().setLocalScale({size, size, size});
  cube.add<cuberotation>();
  return cube;
}

}  // namespace seabed
