/*
 * Checks that the ad service is alive before dispatching; opName is used only for logging.
 */
#include "game/frontend/AdCalls.h"

#include <string>

namespace seabed {

void callAds(void (ADS::*op)(), const char* opName) {
  if (!ADS::_instance.alive()) {
    sb::logLine(std::string("no ad service in this scene: ") + opName + " skipped");
    return;
  }
  (ADS::_instance.get().*op)();
}

}  // namespace seabed
