// The open sea beside the course: a car body touching its solid collider writes
// "aa gya" to the log and fails the level through the running second controller.
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

class waterhit : public sb::Component, public sb::physics::ContactHandler {
  SB_COMPONENT(waterhit)

 public:
  void onContactBegin(const sb::physics::Contact& contact) override;
};

}  // namespace seabed
