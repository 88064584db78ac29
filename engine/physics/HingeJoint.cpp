// The hinge joint component: its body turns about one axis through an anchor,
// relative to the connected body (or to the world), within optional limits.
#include "engine/physics/PhysicsWorld.h"

namespace sb {

using PWorld = physics::detail::World;

SB_REFLECT(HingeJoint) {
  r.field("anchor", &HingeJoint::anchor);
  r.field("axis", &HingeJoint::axis);
  r.field("useLimits", &HingeJoint::useLimits);
  r.field("minAngle", &HingeJoint::minAngle);
  r.field("maxAngle", &HingeJoint::maxAngle);
}

float HingeJoint::angle() const {
  const physics::detail::JointRec* j = PWorld::jointRec(*this);
  if (!j || !j->constraint) return 0;
  auto* hinge = static_cast<btHingeConstraint*>(j->constraint.get());
  return hinge->getHingeAngle() * kRad2Deg;
}

void HingeJoint::onEnable() {
  PWorld::get().addJoint(*this);
}
void HingeJoint::onDisable() {
  PWorld::get().removeJoint(*this);
}
void HingeJoint::onDestroy() {
  PWorld::get().removeJoint(*this);
}

}  // namespace sb
