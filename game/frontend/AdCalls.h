// The screens' calls into the scene's ad service.
#pragma once

#include "game/ads/ADS.h"

namespace seabed {

// Runs op on the live ad service (ADS::_instance). A scene without a live service
// gets one log line naming the call, and the caller goes on.
void callAds(void (ADS::*op)(), const char* opName);

}  // namespace seabed
