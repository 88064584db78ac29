/*
 * Resets the engine's shared state around a test and steps frames by a given dt, not a clock.
 */
#include "tests/support/EngineFixture.h"

#include "engine/ads/AdSdk.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehiclepkg/VehiclePackage.h"

namespace sb::testing {

void freshEngine() {
  engine::reset();
  ads::resetSdk();
  input::resetAll();
  vehiclepkg::resetFlags();
  prefs::openInMemory();
  setLogToStderr(false);
  engine::setHeadless(true);
  time::setTimeScale(1);
  random::seed(1);
}

// Sets no headless mode, time scale or seed itself; the next freshEngine does.
void endEngine() {
  engine::reset();
  ads::resetSdk();
  input::resetAll();
  prefs::openInMemory();
  setLogToStderr(true);
}

// Zero or negative n runs no frame.
void runFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine::frame(dt);
}

}  // namespace sb::testing
