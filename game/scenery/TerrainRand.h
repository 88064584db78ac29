// A marker on the reef's sea floor: it has no fields and does nothing.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class TerrainRand : public sb::Component {
  SB_COMPONENT(TerrainRand)
};

}  // namespace seabed
