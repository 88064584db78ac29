/*
 * Exposes removal of the component's own object as a named operation.
 */
#include "game/session/Destruct.h"

namespace seabed {

SB_REFLECT(Destruct) {
  r.op("DestroyCurrentPanel", &Destruct::DestroyCurrentPanel);
}

void Destruct::DestroyCurrentPanel() {
  sb::Object::destroy(object());
}

}  // namespace seabed
