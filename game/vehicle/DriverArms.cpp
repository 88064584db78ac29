#include "game/vehicle/DriverArms.h"

#include <cmath>
#include <map>

#include "engine/anim/Anim.h"
#include "engine/render/Render.h"
#include "game/vehicle/MeshKit.h"
#include "game/vehicle/hands.h"

namespace seabed {

using sb::Object;
using sb::Quat;
using sb::Vec3;
using Shape = sb::render::PrimitiveShape;

namespace {

constexpr float kRim = 0.18f;     // the steering wheel's rim radius
constexpr float kOnRim = 0.02f;   // a gripping palm sits this far out of the rim's plane
constexpr float kLifted = 0.09f;  // a travelling hand passes this far above it
// Where a shoulder sits from the driver's eye (right shoulder; the left mirrors x).
const Vec3 kShoulderFromEye{0.19f, -0.33f, 0.06f};
// Where an elbow hint sits from its shoulder (right side).
const Vec3 kHintFromShoulder{0.38f, -0.4f, 0.12f};
// Finger poses: curled round the rim, and open.
const Quat kFingersClosed = Quat::euler(80, 0, 0);
const Quat kFingersOpen = Quat::euler(-8, 0, 0);
constexpr float kFingerSeconds = 0.12f;

sb::render::Material material(const char* name, sb::Color c) {
  static std::map<std::string, sb::render::Material> made;
  auto& m = made[name];
  if (!m.valid()) {
    m = sb::render::Material::create("Lit", name);
    m.setMainColor(c);
  }
  return m;
}
sb::render::Material skin() {
  return material("Skin", sb::Color(0.86f, 0.64f, 0.5f));
}
sb::render::Material sleeve() {
  return material("Sleeve", sb::Color(0.18f, 0.3f, 0.52f));
}

// A box along the bone's +Z from `from` to `to`, width w.
sb::render::Mesh limbMesh(float from, float to, float w, const std::string& name) {
  MeshKit k;
  k.add(Shape::Box, {0, 0, (from + to) / 2}, {w, w, to - from});
  return k.build(name);
}

Object bone(const std::string& name, Object parent, Vec3 localPos, Quat localRot,
            sb::render::Mesh mesh, sb::render::Material mat) {
  Object o = Object::create(name, parent);
  o.transform().setLocalPosition(localPos);
  o.transform().setLocalRotation(localRot);
  auto& r = o.add<sb::render::MeshRenderer>(mesh, mat);
  r.ownMesh = true;
  return o;
}

// A point on the rim at clock angle theta (degrees clockwise from the top, seen
// by the driver), `lift` out of the wheel's plane towards the driver; wheel frame.
Vec3 rim(float thetaDeg, float lift) {
  const float t = thetaDeg * sb::kDeg2Rad;
  return {kRim * std::sin(t), lift, kRim * std::cos(t)};
}

// A hand's rotation in the wheel frame at a point p: fingers along the rim
// (clockwise for the left hand, the other way for the right) and a little away
// from the driver, the back of the hand outwards and towards the driver.
Quat gripRotation(Vec3 p, bool right) {
  Vec3 radial = Vec3{p.x, 0, p.z}.normalized();
  Vec3 clockwise{radial.z, 0, -radial.x};
  Vec3 along = right ? -clockwise : clockwise;
  Vec3 fingers = (along + Vec3{0, -0.5f, 0}).normalized();
  Vec3 back = (radial + Vec3{0, 0.6f, 0}).normalized();
  return Quat::lookRotation(fingers, back);
}

// A grip frame on the wheel, turned by yaw about the wheel's axis.
Object frame(const char* name, Object wheel, float yaw) {
  Object f = Object::create(name, wheel);
  f.transform().setLocalRotation(Quat::euler(0, yaw, 0));
  return f;
}

// A target in frame f at p (wheel frame) holding the hand as gripRotation says.
Object target(const std::string& name, Object f, Vec3 p, bool right) {
  Object t = Object::create(name, f);
  Quat inv = f.transform().localRotation().inverse();
  t.transform().setLocalPosition(inv * p);
  t.transform().setLocalRotation(inv * gripRotation(p, right));
  return t;
}

struct Arm {
  Object shoulder, elbow, hand, fingers, hint;
};

Arm arm(Object arms, bool right, Vec3 eye, Vec3 wheelCenter, const std::string& tag) {
  const float side = right ? 1.0f : -1.0f;
  Vec3 shoulderPos = eye + Vec3{side * kShoulderFromEye.x, kShoulderFromEye.y, kShoulderFromEye.z};
  Vec3 hintPos =
      shoulderPos + Vec3{side * kHintFromShoulder.x, kHintFromShoulder.y, kHintFromShoulder.z};
  // Long enough to reach the far side of the rim with the elbow still bent a little.
  const float reach = sb::distance(shoulderPos, wheelCenter) + kRim + 0.04f;
  const float upper = reach * 0.52f, lower = reach * 0.48f;
  const std::string s = right ? "R" : "L";
  Arm a;
  a.shoulder = bone("Shoulder" + s, arms, shoulderPos, Quat::lookRotation(hintPos - shoulderPos),
                    limbMesh(-0.03f, upper, 0.11f, tag + "UpperArm"), sleeve());
  a.elbow = bone("Elbow" + s, a.shoulder, {0, 0, upper}, Quat::euler(-50, 0, 0),
                 limbMesh(0, lower - 0.07f, 0.085f, tag + "Forearm"), sleeve());
  a.hand = bone("Hand" + s, a.elbow, {0, 0, lower}, Quat::identity(), {}, skin());
  MeshKit palm;
  palm.add(Shape::Box, {0, 0, -0.01f}, {0.085f, 0.032f, 0.09f});
  palm.add(Shape::Box, {0, 0, -0.07f}, {0.06f, 0.05f, 0.05f});                   // wrist
  palm.add(Shape::Box, {-side * 0.05f, -0.01f, 0.02f}, {0.025f, 0.025f, 0.06f},  // thumb
           Quat::euler(0, -side * 25, 0));
  a.hand.get<sb::render::MeshRenderer>()->mesh = palm.build(tag + "Palm");
  a.fingers = bone("Fingers" + s, a.hand, {0, 0, 0.035f}, kFingersClosed, {}, skin());
  MeshKit f;
  f.add(Shape::Box, {0, 0, 0.035f}, {0.08f, 0.026f, 0.07f});
  f.add(Shape::Box, {0, -0.02f, 0.075f}, {0.078f, 0.04f, 0.022f});  // the tips, turned in
  a.fingers.get<sb::render::MeshRenderer>()->mesh = f.build(tag + "Fingers");
  a.hint = Object::create(right ? "HintR" : "HintL", arms);
  a.hint.transform().setLocalPosition(hintPos);
  return a;
}

}  // namespace

Object buildDriverArms(Object carRoot, Object steeringWheel, const CarTuning& s) {
  Object arms = Object::create("Arms", carRoot);
  const std::string tag = std::string(s.name) + "Arms";
  Arm r = arm(arms, true, s.driverEye, s.steeringWheel, tag + "R");
  Arm l = arm(arms, false, s.driverEye, s.steeringWheel, tag + "L");
  // The hints belong to the car, not the wheel: the elbows stay out and down
  // however far the wheel turns.
  r.hint.setParent(steeringWheel.parent(), true);
  l.hint.setParent(steeringWheel.parent(), true);

  auto& sk = arms.add<sb::anim::Skeleton>();
  sk.bones = {r.shoulder, r.elbow, r.hand, r.fingers, l.shoulder, l.elbow, l.hand, l.fingers};
  auto& an = arms.add<sb::anim::Animator>();
  an.rightArm = {r.shoulder, r.elbow, r.hand};
  an.leftArm = {l.shoulder, l.elbow, l.hand};
  an.addBool("rightOpen");
  an.addBool("leftOpen");
  an.addBoolPose("rightOpen", r.fingers, kFingersClosed, kFingersOpen, kFingerSeconds);
  an.addBoolPose("leftOpen", l.fingers, kFingersClosed, kFingersOpen, kFingerSeconds);

  Object rg = frame("RightGrip", steeringWheel, -90), rg5 = frame("RightGrip5", steeringWheel, 180);
  Object lg = frame("LeftGrip", steeringWheel, 90), lg5 = frame("LeftGrip5", steeringWheel, 180);
  auto& h = arms.add<hands>();
  h.rightIkTarget = target("RightTarget1", rg, rim(90, kOnRim), true);
  h.rightIkTarget2 = target("RightTarget2", rg, rim(30, kLifted), true);
  h.rightIkTarget3 = target("RightTarget3", rg, {0.039f, kOnRim, 0.176f}, true);
  h.rightIkTarget4 = target("RightTarget4", rg, rim(180, kLifted), true);
  h.rightIkTarget5 = target("RightTarget5", rg5, rim(270, kOnRim), true);
  h.leftIkTarget = target("LeftTarget1", lg, rim(270, kOnRim), false);
  h.leftIkTarget2 = target("LeftTarget2", lg, rim(330, kLifted), false);
  h.leftIkTarget3 = target("LeftTarget3", lg, {-0.039f, kOnRim, 0.176f}, false);
  h.leftIkTarget4 = target("LeftTarget4", lg, rim(180, kLifted), false);
  h.leftIkTarget5 = target("LeftTarget5", lg5, rim(90, kOnRim), false);
  h.hintRight = r.hint;
  h.hintLeft = l.hint;
  return arms;
}

}  // namespace seabed
