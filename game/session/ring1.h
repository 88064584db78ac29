// One checkpoint ring of a chain. A collider whose own object is tagged "truck"
// entering its volume passes it: the ring hides itself, shows its passed marker
// `Yellow`, shows the next ring and hides the previous ring's marker. Arrays with
// no element or more than one are skipped, so the first ring has no
// `previousYellow` and the last no `Next`. The chain reports to nobody and pays
// nothing.
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

class ring1 : public sb::Component, public sb::physics::ContactHandler {
  SB_COMPONENT(ring1)

 public:
  sb::Object Yellow;                     // this ring's passed marker
  sb::Array<sb::Object> Next;            // the next ring
  sb::Array<sb::Object> previousYellow;  // the previous ring's passed marker

  void onTriggerEntry(sb::Collider& entering) override;
};

}  // namespace seabed
