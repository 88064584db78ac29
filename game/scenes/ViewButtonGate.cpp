#include "game/scenes/ViewButtonGate.h"

namespace seabed {

SB_REFLECT(ViewButtonGate) {
  r.field("button", &ViewButtonGate::button).field("follows", &ViewButtonGate::follows);
}

void ViewButtonGate::onFrame() {
  if (!button || !follows.alive()) return;
  button->interactable = follows.activeInHierarchy();
}

}  // namespace seabed
