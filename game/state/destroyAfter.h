// Removes its object once it has lived `destroyTime` seconds of game time (skid-mark
// quads use it). Frame time is 0 while the game is frozen, so it waits then.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class destroyAfter : public sb::Component {
  SB_COMPONENT(destroyAfter)

 public:
  float destroyTime = 5;  // seconds of game time

  void onFrame() override;

 private:
  float timer = 0;  // seconds counted so far
};

}  // namespace seabed
