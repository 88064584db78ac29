#include "tests/support/EngineFixture.h"

#include "engine/core/Core.h"

namespace sb::testing {

void freshEngine() {
  engine::reset();
  setLogToStderr(false);
  engine::setHeadless(true);
}

void endEngine() {
  engine::reset();
  setLogToStderr(true);
}

// Zero or negative n runs no frame.
void runFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine::frame(dt);
}

}  // namespace sb::testing
