#include "game/scenery/TerrainRand.h"

namespace seabed {

SB_REFLECT(TerrainRand) {}

}  // namespace seabed
