#include "game/state/destroyAfter.h"

namespace seabed {

SB_REFLECT(destroyAfter) {
  r.field("destroyTime", &destroyAfter::destroyTime).field("timer", &destroyAfter::timer);
}

void destroyAfter::onFrame() {
  timer += sb::time::deltaTime();
  if (destroyTime <= timer) sb::Object::destroy(object());
}

}  // namespace seabed
