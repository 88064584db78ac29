#include "game/scenery/SurroundClouds.h"

namespace seabed {

SB_REFLECT(SurroundClouds) {
  r.readOnly("theGod", [](const SurroundClouds& s) {
    return std::string(s.theGod.alive() ? s.theGod.name() : "null");
  });
}

void SurroundClouds::onStart() {
  theGod = sb::Object::find(kGodName);
}

void SurroundClouds::onFrame() {
  // "God" may come later (the chosen car is switched on after the clouds start).
  if (!theGod.alive()) theGod = sb::Object::find(kGodName);
  if (!theGod.alive()) return;
  sb::Vec3 god = theGod.transform().position();
  sb::Vec3 own = transform().position();
  transform().setPosition({god.x, own.y, god.z});
}

}  // namespace seabed
