/*
 * Moves a chain of checkpoint rings on by one; the tag test guards all the switches, so a collider
 * with another tag changes nothing.
 */
#include "game/session/ring1.h"

#include "game/state/Identifiers.h"

namespace seabed {

SB_REFLECT(ring1) {
  r.field("Yellow", &ring1::Yellow)
      .field("Next", &ring1::Next)
      .field("previousYellow", &ring1::previousYellow);
}

void ring1::onTriggerEntry(sb::Collider& entering) {
  if (!entering.object().compareTag(ids::kTagTruck)) return;
  object().setActive(false);
  Yellow.setActive(true);
  if (Next.size() == 1) Next[0].setActive(true);
  if (previousYellow.size() == 1) previousYellow[0].setActive(false);
}

}  // namespace seabed
