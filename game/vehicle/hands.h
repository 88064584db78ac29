// The driver's hands on the steering wheel.
//
// Sits on the driver's animated arms (with the Animator). Every frame it reads
// `steerWheelAngle` of the `car` on its object or the nearest ancestor, clamped to
// -340..340 degrees, and poses one IK goal per hand (target 1) from it: the hands
// hold the rim and twist with it, let go ("rightOpen" / "leftOpen" true while a
// hand travels), pass over waypoints 2 to 5 and grip again, hand over hand. When
// the animator asks for IK goals it gets both hand goals (position and rotation)
// and both elbow hints, all at weight 1.
//
// Each hand's targets 1 to 4 share one parent that turns with the steering-wheel
// model (the code copies local poses between target 3 and target 1); target 5 of
// each hand may sit in a frame of its own on the wheel, and the hints anywhere.
#pragma once

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"

namespace seabed {

class hands : public sb::Component, public sb::anim::IkHandler {
  SB_COMPONENT(hands)

 public:
  sb::Object leftIkTarget, leftIkTarget2, leftIkTarget3, leftIkTarget4, leftIkTarget5;
  sb::Object rightIkTarget, rightIkTarget2, rightIkTarget3, rightIkTarget4, rightIkTarget5;
  sb::Object hintLeft, hintRight;

  void onCreate() override;
  void onFrame() override;
  void onAnimatorIK(sb::anim::Animator& animator) override;

  // The frame's posing for a steering-wheel angle (degrees); onFrame reads it
  // from the car.
  void pose(float steerWheelAngle);

 private:
  void rightHand(float s);
  void leftHand(float s);
  void setBool(const char* name, bool v);

  sb::Ref<sb::anim::Animator> anim;
  float ikWeightLeft1 = 1;
  float ikWeightRight1 = 1;
  float steerangle = 0;
  float rightHandAngle = 0;
  float leftHandAngle = 0;
  float test = 0;
  sb::Quat rightHandDefaulRot, leftHandDefaulRot, rightHandDefaulRot3, leftHandDefaulRot3,
      rightHandDefaulRot5, leftHandDefaulRot5;
  sb::Vec3 rightHandDefaultPos, leftHandDefaultPos, rightHandDefaultPos3, leftHandDefaultPos3,
      rightHandDefaultPos5, leftHandDefaultPos5;
};

}  // namespace seabed
