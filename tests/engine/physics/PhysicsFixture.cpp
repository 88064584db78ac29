/*
 * Holds the SB_REFLECT line for EventRecorder, outside the shared header.
 */
#include "PhysicsFixture.h"

namespace sb::physics::test {
SB_REFLECT(EventRecorder) {}
}  // namespace sb::physics::test
