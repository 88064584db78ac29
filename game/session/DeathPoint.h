// A death zone: a trigger volume below the course. A collider whose own object is
// tagged "Car" entering it fails the level through the running second controller.
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

class DeathPoint : public sb::Component, public sb::physics::ContactHandler {
  SB_COMPONENT(DeathPoint)

 public:
  void onTriggerEntry(sb::Collider& entering) override;
};

}  // namespace seabed
