/*
 * Shows the first active car's speed as a whole number: a velocity of length 10 reads 36.
 */
#include "game/session/SpeedReadout.h"

#include <cmath>

#include "engine/physics/Physics.h"

namespace seabed {

SB_REFLECT(SpeedReadout) {
  r.field("cars", &SpeedReadout::cars).field("text", &SpeedReadout::text);
  r.readOnly("kmh", [](const SpeedReadout& s) { return std::to_string(s.kmh()); });
}

void SpeedReadout::onFrame() {
  // Cleared first, so the label reads 0 when no car is active or the active one has no body.
  kmh_ = 0;
  for (const sb::Object& car : cars) {
    if (!car || !car.activeInHierarchy()) continue;
    if (auto body = car.get<sb::Rigidbody>())
      kmh_ = static_cast<int>(std::lround(body->velocity().length() * 3.6f));
    break;
  }
  if (text) text->text = std::to_string(kmh_);
}

}  // namespace seabed
