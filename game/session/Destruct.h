// A panel that a button removes: DestroyCurrentPanel takes this component's object
// (and everything below it) away at the end of the frame.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class Destruct : public sb::Component {
  SB_COMPONENT(Destruct)

 public:
  void DestroyCurrentPanel();
};

}  // namespace seabed
