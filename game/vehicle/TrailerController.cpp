/*
 * Finds the pulling body through the trailer's joint at start, then hands its axles to the car
 * controller's shared wheel-model update each physics step.
 */
#include "game/vehicle/TrailerController.h"

#include "game/vehicle/CarController.h"

namespace seabed {

SB_REFLECT(TrailerController) {
  r.field("trailerAxleInfos", &TrailerController::trailerAxleInfos)
      .field("trailerBrakeTorque", &TrailerController::trailerBrakeTorque)
      .field("axleNo", &TrailerController::axleNo)
      .field("joint", &TrailerController::joint)
      .field("tractor", &TrailerController::tractor);
}

void TrailerController::onStart() {
  sb::Ref<sb::Rigidbody> to;
  // A hinge takes precedence over a fixed joint. With neither, or with a joint that has no
  // connected body, tractor stays an empty object.
  if (auto h = object().get<sb::HingeJoint>()) {
    joint = h;
    to = h->connectedBody;
  } else if (auto f = object().get<sb::FixedJoint>()) {
    joint = f;
    to = f->connectedBody;
  }
  tractor = to ? to->object() : sb::Object{};
  axleNo = static_cast<float>(trailerAxleInfos.size());
}

void TrailerController::onPhysicsStep() {
  CarController::UpdateWheelVisuals(trailerAxleInfos);
}

}  // namespace seabed
