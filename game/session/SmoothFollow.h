// The chase camera that a level starts in: it takes the chosen car from
// "selectedCar" once, at start-up, and trails it from behind at a fixed distance
// with its yaw and height damped (follow::trail), after every component's frame
// step. It works on every path into a gameplay scene, since it needs no showroom
// to have run.
//
// A "selectedCar" outside cars_follow ends the start-up with an index error: the
// camera then has no target and stays where it is.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class SmoothFollow : public sb::Component {
  SB_COMPONENT(SmoothFollow)

 public:
  sb::Array<sb::Object> cars_follow;  // candidate cars, index = "selectedCar"

  // The scene's tuning of the damped follow (per second; 0 keeps the camera's own
  // yaw or height).
  void setDamping(float rotation, float height);

  void onStart() override;
  void onLateFrame() override;

 private:
  sb::Object target;  // the followed car, chosen at start-up
  float distance = 10;
  float height = 5;
  float rotationDamping = 0;
  float heightDamping = 0;
};

}  // namespace seabed
