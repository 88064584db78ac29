/*
 * Turns one steering angle into the pose of both hands. Each frame the clamped angle goes to the
 * right and then the left hand, whose steps mirror each other. Each rebuilds its target 1 from the
 * recorded rest pose, then lets the blocks for larger angles blend or overwrite it, so the order
 * of the blocks decides the result. The animator's IK callback reads whatever target 1 then holds,
 * and onCreate has to record the rest poses before the first pose.
 */
#include "game/vehicle/hands.h"

#include <algorithm>

#include "game/vehicle/car.h"

namespace seabed {

using sb::Object;
using sb::Quat;
using sb::Vec3;
using sb::anim::IkGoal;
using sb::anim::IkHint;

SB_REFLECT(hands) {
  r.field("leftIkTarget", &hands::leftIkTarget)
      .field("leftIkTarget2", &hands::leftIkTarget2)
      .field("leftIkTarget3", &hands::leftIkTarget3)
      .field("leftIkTarget4", &hands::leftIkTarget4)
      .field("leftIkTarget5", &hands::leftIkTarget5)
      .field("rightIkTarget", &hands::rightIkTarget)
      .field("rightIkTarget2", &hands::rightIkTarget2)
      .field("rightIkTarget3", &hands::rightIkTarget3)
      .field("rightIkTarget4", &hands::rightIkTarget4)
      .field("rightIkTarget5", &hands::rightIkTarget5)
      .field("hintLeft", &hands::hintLeft)
      .field("hintRight", &hands::hintRight)
      .field("ikWeightLeft1", &hands::ikWeightLeft1)
      .field("ikWeightRight1", &hands::ikWeightRight1)
      .field("steerangle", &hands::steerangle)
      .field("rightHandAngle", &hands::rightHandAngle)
      .field("leftHandAngle", &hands::leftHandAngle)
      .field("test", &hands::test);
}

namespace {

// E(x, z): Euler angles (x, 0, z) in degrees.
Quat E(float x, float z) {
  return Quat::euler(x, 0, z);
}

void setLocal(Object t, Quat q, Vec3 p) {
  t.transform().setLocalRotation(q);
  t.transform().setLocalPosition(p);
}

// Target 1 from A to B by t, in world space, A and B as they are now.
void blend(Object t1, Object a, Object b, float t) {
  sb::Transform ta = a.transform(), tb = b.transform();
  // Both results are worked out before either is written, because target 1 is often passed as A
  // too and would otherwise move in the middle of the blend.
  Vec3 p = sb::lerp(ta.position(), tb.position(), t);
  Quat q = sb::nlerp(ta.rotation(), tb.rotation(), t);
  t1.transform().setPosition(p);
  t1.transform().setRotation(q);
}

}  // namespace

void hands::onCreate() {
  anim = object().get<sb::anim::Animator>();
  auto keep = [](Object t, Quat& q, Vec3& p) {
    q = t.transform().localRotation();
    p = t.transform().localPosition();
  };
  // Targets 1 and 5 are overwritten while steering, so their twists start from these recorded
  // poses instead of piling up from frame to frame.
  keep(rightIkTarget, rightHandDefaulRot, rightHandDefaultPos);
  keep(rightIkTarget3, rightHandDefaulRot3, rightHandDefaultPos3);
  keep(rightIkTarget5, rightHandDefaulRot5, rightHandDefaultPos5);
  keep(leftIkTarget, leftHandDefaulRot, leftHandDefaultPos);
  keep(leftIkTarget3, leftHandDefaulRot3, leftHandDefaultPos3);
  keep(leftIkTarget5, leftHandDefaulRot5, leftHandDefaultPos5);
}

void hands::onFrame() {
  pose(object().getInParent<car>()->steerWheelAngle);
}

void hands::setBool(const char* name, bool v) {
  anim->setBool(name, v);
}

void hands::pose(float steerWheelAngle) {
  const float s = std::clamp(steerWheelAngle, -340.0f, 340.0f);
  steerangle = s;
  rightHand(s);
  leftHand(s);
}

void hands::rightHand(float s) {
  Object t1 = rightIkTarget;
  {
    // Past -190 the hand is on its way to target 5 and the twist starts over: s = -70 gives -40 +
    // 70 = 30, s = -190 the full 60, and s = -310 gives -280 + 310 = 30 again.
    const float b = s < -190 ? -280.0f : -40.0f;
    rightHandAngle = std::clamp(b - s, 0.0f, 60.0f);
    const float a = rightHandAngle;
    setLocal(t1, rightHandDefaulRot * E(-a, 0.5f * a),
             rightHandDefaultPos - Vec3{0.0013f * a, 0, 0});
  }
  const float a1 = rightHandAngle;
  if (s > 60) {
    // The share of target 2 goes from 0 at 60 to 1 at 90, so 75 is halfway. Target 1 was rebuilt
    // just above, so the blend starts from the holding pose and not from last frame's result.
    blend(t1, t1, rightIkTarget2, s / 30 - 2);
    setBool("rightOpen", true);
  } else {
    setBool("rightOpen", false);
  }
  if (s > 90) blend(t1, rightIkTarget2, rightIkTarget3, s / 30 - 3);
  if (s > 110) {
    setBool("rightOpen", false);
    sb::Transform t3 = rightIkTarget3.transform();
    setLocal(t1, t3.localRotation() * E(-60, 30), t3.localPosition() - Vec3{0, 0, -0.078f});
  }
  if (s < -110) {
    setBool("rightOpen", true);
    // The share is 0.2 at -110 and 1 at -150, where the next blend sets off for target 5 and gets
    // to 1 at -200.
    blend(t1, t1, rightIkTarget4, s / -50 - 2);
  }
  if (s < -150) blend(t1, t1, rightIkTarget5, s / -50 - 3);
  if (s < -190) {
    setBool("rightOpen", false);
    // Target 5 is twisted after the blend has read it, so target 1 picks this twist up on the next
    // call. From -190 to -280 a1 is 0 and target 5 rests at its recorded pose.
    setLocal(rightIkTarget5, rightHandDefaulRot5 * E(-a1, 0.5f * a1),
             rightHandDefaultPos5 - Vec3{0, 0, 0.0016f * a1});
  }
  if (s > 200) {
    // The grip at target 3 untwists: -60 at 200, -30 at 230, 0 from 260 on. At -60 the offsets are
    // E(-60, 30) and +0.078 in z, the same as in the block above 110, so the hand does not jump at
    // 200.
    rightHandAngle = std::clamp(s - 260, -60.0f, 0.0f);
    const float a = rightHandAngle;
    setLocal(t1, rightHandDefaulRot3 * E(a, -0.5f * a),
             rightHandDefaultPos3 - Vec3{0, 0, 0.0013f * a});
  }
}

void hands::leftHand(float s) {
  Object t1 = leftIkTarget;
  {
    const float b = s > 190 ? -280.0f : -40.0f;
    leftHandAngle = std::clamp(s + b, 0.0f, 60.0f);
    const float a = leftHandAngle;
    setLocal(t1, leftHandDefaulRot * E(-a, -0.5f * a),
             leftHandDefaultPos - Vec3{-0.0013f * a, 0, 0});
  }
  const float a1 = leftHandAngle;
  if (s < -60) {
    blend(t1, t1, leftIkTarget2, s / -30 - 2);
    setBool("leftOpen", true);
  } else {
    setBool("leftOpen", false);
  }
  if (s < -90) blend(t1, leftIkTarget2, leftIkTarget3, s / -30 - 3);
  if (s < -110) {
    setBool("leftOpen", false);
    sb::Transform t3 = leftIkTarget3.transform();
    setLocal(t1, t3.localRotation() * E(-60, -30), t3.localPosition() - Vec3{0, 0, -0.078f});
  }
  if (s > 110) {
    setBool("leftOpen", true);
    blend(t1, t1, leftIkTarget4, s / 50 - 2);
  }
  if (s > 150) blend(t1, t1, leftIkTarget5, s / 50 - 3);
  if (s > 190) {
    setBool("leftOpen", false);
    setLocal(leftIkTarget5, leftHandDefaulRot5 * E(-a1, -0.5f * a1),
             leftHandDefaultPos5 - Vec3{0, 0, 0.0016f * a1});
  }
  if (s < -200) {
    // Same untwisting as for the right hand, but the angle is kept positive: 60 at -200, 30 at
    // -230, 0 from -260 down. That is why the signs below differ from the right hand's.
    leftHandAngle = std::clamp(s + 260, 0.0f, 60.0f);
    const float a = leftHandAngle;
    setLocal(t1, leftHandDefaulRot3 * E(-a, -0.5f * a),
             leftHandDefaultPos3 - Vec3{0, 0, -0.0013f * a});
  }
}

// One weight per side is shared by the elbow hint, the hand position and the hand rotation, so
// changing ikWeightLeft1 changes all three together.
void hands::onAnimatorIK(sb::anim::Animator& a) {
  a.setIKHintPositionWeight(IkHint::LeftElbow, ikWeightLeft1);
  a.setIKHintPositionWeight(IkHint::RightElbow, ikWeightRight1);
  a.setIKHintPosition(IkHint::LeftElbow, hintLeft.transform().position());
  a.setIKHintPosition(IkHint::RightElbow, hintRight.transform().position());
  a.setIKPositionWeight(IkGoal::LeftHand, ikWeightLeft1);
  a.setIKPositionWeight(IkGoal::RightHand, ikWeightRight1);
  a.setIKPosition(IkGoal::LeftHand, leftIkTarget.transform().position());
  a.setIKPosition(IkGoal::RightHand, rightIkTarget.transform().position());
  a.setIKRotationWeight(IkGoal::LeftHand, ikWeightLeft1);
  a.setIKRotationWeight(IkGoal::RightHand, ikWeightRight1);
  a.setIKRotation(IkGoal::LeftHand, leftIkTarget.transform().rotation());
  a.setIKRotation(IkGoal::RightHand, rightIkTarget.transform().rotation());
}

}  // namespace seabed
