// The fixed joint component: holds its body to the connected one (or to the
// world) in the pose they have when the joint is made.
#include "engine/physics/PhysicsWorld.h"

namespace sb {

using PWorld = physics::detail::World;

SB_REFLECT(FixedJoint) {
  r.field("breakForce", &FixedJoint::breakForce);
}

void FixedJoint::onEnable() {
  PWorld::get().addJoint(*this);
}
void FixedJoint::onDisable() {
  PWorld::get().removeJoint(*this);
}
void FixedJoint::onDestroy() {
  PWorld::get().removeJoint(*this);
}

}  // namespace sb
