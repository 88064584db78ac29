#include "game/frontend/TiltNote.h"

#include "engine/input/Input.h"

namespace seabed {

SB_REFLECT(TiltNote) {
  r.field("note", &TiltNote::note);
}

void TiltNote::onFrame() {
  if (note.alive()) note.setActive(!sb::input::hasAccelerometer());
}

}  // namespace seabed
