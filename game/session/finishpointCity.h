// The first set's finish ("city"): a car body touching it clears the level through
// the running second controller, then opens the next level and pays 400 coins if
// this was the highest open level ("levelnum" equal to "unlocked_levels").
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

class finishpoint : public sb::Component, public sb::physics::ContactHandler {
  SB_COMPONENT(finishpoint)

 public:
  // Only a body tagged "Car" counts; the clear panel comes first, the progress after.
  void onContactBegin(const sb::physics::Contact& contact) override;
};

}  // namespace seabed
