// The second set's finish ("searun"): a car body touching it clears the level
// through the running second controller, then opens the next level and pays 4000
// coins if this was the highest open level ("level_num" equal to "unlocked_levels").
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

class FinishPoint : public sb::Component, public sb::physics::ContactHandler {
  SB_COMPONENT(FinishPoint)

 public:
  // Only a body tagged "Car" counts; the clear panel comes first, the progress after.
  void onContactBegin(const sb::physics::Contact& contact) override;
};

}  // namespace seabed
