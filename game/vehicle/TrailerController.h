// A trailer on a joint behind a vehicle: it keeps the trailer's wheel models on
// their colliders. The trailer rolls freely; the joint on its own object ties it
// to the body that pulls it.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/AxleInfo.h"

namespace seabed {

class TrailerController : public sb::Component {
  SB_COMPONENT(TrailerController)

 public:
  std::vector<AxleInfo> trailerAxleInfos;  // only the wheels are used
  float trailerBrakeTorque = 0;            // kept for the scenes; not used

  void onStart() override;
  void onPhysicsStep() override;

 private:
  float axleNo = 0;
  sb::Ref<sb::Component> joint;  // the hinge or fixed joint on this object
  sb::Object tractor;            // the object of the body the joint holds on to
};

}  // namespace seabed
