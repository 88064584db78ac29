#include "game/vehicle/skidMarks.h"

#include <cmath>

#include "engine/input/Input.h"
#include "game/session/destroyAfter.h"
#include "game/vehicle/car.h"

namespace seabed {

using sb::Object;
using sb::Vec3;

namespace {
// The smoke starts above this body speed, m/s.
constexpr float kSmokeSpeed = 5;
}  // namespace

SB_REFLECT(skidMarks) {
  r.field("bumpMinForce", &skidMarks::bumpMinForce)
      .field("bumpMaxForse", &skidMarks::bumpMaxForse)
      .field("bumpMinVolume", &skidMarks::bumpMinVolume)
      .field("bumpMaxVolume", &skidMarks::bumpMaxVolume)
      .field("car1", &skidMarks::car1)
      .field("minToSlip", &skidMarks::minToSlip)
      .field("rear", &skidMarks::rear)
      .field("skidAt", &skidMarks::skidAt)
      .field("markWidth", &skidMarks::markWidth)
      .readOnly("skidMaterial",
                [](const skidMarks& s) {
                  return s.skidMaterial.valid() ? s.skidMaterial.name() : std::string("null");
                })
      .field("skidSmoke", &skidMarks::skidSmoke)
      .field("currentfrictionValue", &skidMarks::currentfrictionValue)
      .field("skidding", &skidMarks::skidding)
      .field("force", &skidMarks::force)
      .field("stress", &skidMarks::stress)
      .field("enableEmission", &skidMarks::enableEmission)
      .field("skid", &skidMarks::skid)
      .field("bump", &skidMarks::bump)
      .field("bumpPitch", &skidMarks::bumpPitch)
      .field("bumpVolume", &skidMarks::bumpVolume)
      .field("markLayer", &skidMarks::markLayer)
      .field("waterLevel", &skidMarks::waterLevel);
}

void skidMarks::onCreate() {
  if (skidSmoke.alive()) em = skidSmoke.get<sb::render::ParticleSystem>();
}

void skidMarks::onFrame() {
  if (!car1->controlled) return;
  // A frozen frame (pause, a clear or fail panel, an advert) lays nothing: no mark
  // would ever time out while it lasts.
  if (sb::time::deltaTime() <= 0) {
    if (em) em->emitting = false;
    return;
  }
  sb::WheelHit contact;
  auto& wheel = object().get<sb::WheelCollider>().get();
  wheel.getGroundHit(contact);
  float bodySpeed = 0;
  if (auto body = object().getInParent<sb::Rigidbody>()) bodySpeed = body->velocity().length();
  step(contact, wheel.rpm(), sb::input::axis("Vertical"), bodySpeed);
}

void skidMarks::step(const sb::WheelHit& contact, float rpm, float vertical, float bodySpeed) {
  hit = contact;
  currentfrictionValue = std::fabs(hit.sidewaysSlipAngle);
  stress = force - hit.force;
  force = hit.force;
  BumpPlay(stress);
  const bool spinning = rpm < minToSlip && vertical > 0 && rear && hit.collider.alive();
  if (skidAt <= currentfrictionValue || spinning) {
    SkidMesh();
    skid = true;
  } else {
    skidding = 0;
    skid = false;
  }
  // Under water a tyre raises no smoke.
  enableEmission = bodySpeed > kSmokeSpeed && transform().position().y >= waterLevel;
  if (skidSmoke.alive() && em) em->emitting = enableEmission;
}

void skidMarks::BumpPlay(float SuspensionStress) {
  const float span = bumpMaxForse - bumpMinForce;
  // With the default limits a drop of 11000 N gives 7000 / 14000 = 0.5, so pitch 0.5 and volume
  // 0.4. Equal limits count as no bump, which avoids a division by zero.
  const float t = span == 0 ? 0.0f : sb::clamp01((SuspensionStress - bumpMinForce) / span);
  if (t > 0) {
    bumpPitch = t;
    bumpVolume = bumpMinVolume + (bumpMaxVolume - bumpMinVolume) * t;
    bump = true;
  } else {
    bump = false;
  }
}

Object skidMarks::makeMark(const std::vector<Vec3>& corners, sb::render::Material material,
                           int layer) {
  Object mark = Object::create("Mark");
  mark.setLayer(layer);
  auto mesh = sb::render::Mesh::create("Mark");
  mesh.setVertices(corners);
  mesh.setTriangles({0, 1, 2, 2, 3, 0});
  mesh.recalculateNormals();
  mesh.setUVs({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
  auto& r = mark.add<sb::render::MeshRenderer>(mesh, material);
  r.ownMesh = true;
  r.batched = true;
  mark.add<destroyAfter>();
  return mark;
}

void skidMarks::SkidMesh() {
  const Vec3 p = hit.point;
  const sb::Quat rot = sb::Quat::euler(transform().eulerAngles());
  const Vec3 left = p + rot * Vec3{-markWidth, 0.01f, 0};
  const Vec3 right = p + rot * Vec3{markWidth, 0.01f, 0};
  std::vector<Vec3> v(4);
  if (skidding != 0) {
    // The corners run old right, old left, new left, new right, so the two triangles in makeMark
    // share the diagonal from old right to new left.
    v = {lastPos[1], lastPos[0], left, right};
  } else {
    // A new strip has no earlier edge, so its first quad starts and ends on the same one and has
    // no area.
    v = {right, left, left, right};
    skidding = 1;
  }
  lastPos[0] = v[2];
  lastPos[1] = v[3];
  makeMark(v, skidMaterial, markLayer);
}

}  // namespace seabed
