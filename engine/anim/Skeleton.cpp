/*
 * Remembers the local position and rotation each live bone has at creation, so that resetToRest
 * can put them back later, skipping bones destroyed since.
 */
#include "engine/anim/Anim.h"

namespace sb::anim {

SB_REFLECT(Skeleton) {
  r.field("bones", &Skeleton::bones);
}

void Skeleton::onCreate() {
  rest_.clear();
  for (Object b : bones) {
    if (!b.alive()) continue;
    Transform t = b.transform();
    rest_.push_back({b, t.localPosition(), t.localRotation()});
  }
}

void Skeleton::resetToRest() {
  for (const Rest& r : rest_) {
    if (!r.bone.alive()) continue;
    r.bone.transform().setLocalPosition(r.position);
    r.bone.transform().setLocalRotation(r.rotation);
  }
}

// With duplicate names the first live bone wins.
Object Skeleton::bone(const std::string& name) const {
  for (Object b : bones)
    if (b.alive() && b.name() == name) return b;
  return {};
}

}  // namespace sb::anim
