// Joints: a fixed joint holds two bodies together, a hinge lets one turn about
// its axis (a trailer on its hitch), within limits when asked.
#include "PhysicsFixture.h"

namespace sb::physics::test {
namespace {

class Joints : public PhysicsFixture {};

TEST_F(Joints, FixedJointCarriesTheConnectedBodyAlong) {
  auto lead = body<BoxCollider>("Lead", {0, 5, 0}, 2);
  auto load = body<BoxCollider>("Load", {0, 5, 1.5f}, 1);
  lead->useGravity = load->useGravity = false;
  auto& joint = lead.object().add<FixedJoint>();
  joint.connectedBody = load;
  run(kStep);
  lead->setVelocity({3, 0, 0});
  lead->setAngularVelocity({0, 1, 0});
  run(1.0f);
  // Their relative pose has not changed.
  const Vec3 offset = lead->rotation().inverse() * (load->position() - lead->position());
  EXPECT_NEAR(distance(offset, {0, 0, 1.5f}), 0, 0.02f);
  EXPECT_GT(dot(lead->rotation() * Vec3::forward(), load->rotation() * Vec3::forward()), 0.999f);
  // They move as one: their common centre keeps the lead's share of momentum.
  EXPECT_NEAR((2 * lead->worldCenterOfMass().x + load->worldCenterOfMass().x) / 3, 2, 0.05f);
  // Without a connected body it holds its body to the world.
  auto pinned = body<SphereCollider>("Pinned", {10, 5, 0});
  pinned.object().add<FixedJoint>();
  run(1.0f);
  EXPECT_NEAR(distance(pinned->position(), {10, 5, 0}), 0, 0.01f);
}

TEST_F(Joints, TrailerSwingsOnItsHitchAboutTheHingeAxisOnly) {
  // A towing body held in place and a trailer hanging off its hitch, the hinge
  // upright: the trailer turns about Y and nothing else.
  auto tug = body<BoxCollider>("Tug", {0, 5, 0}, 1000);
  tug->isKinematic = true;
  auto trailer = body<BoxCollider>("Trailer", {0, 5, -2}, 50);
  trailer->useGravity = false;
  auto& hinge = trailer.object().add<HingeJoint>();
  hinge.connectedBody = tug;
  hinge.anchor = {0, 0, 1.5f};  // the hitch, in front of the trailer
  hinge.axis = {0, 1, 0};
  run(kStep);
  trailer->setVelocity({2, 0, 0});  // a shove sideways at its middle
  run(0.5f);
  EXPECT_GT(std::fabs(hinge.angle()), 20);
  // The hitch has stayed where it was, half a metre behind the tug.
  const Vec3 hitch = trailer.object().transform().transformPoint(hinge.anchor);
  EXPECT_NEAR(distance(hitch, {0, 5, -0.5f}), 0, 0.02f);
  EXPECT_GT(trailer.object().transform().up().y, 0.999f);
}

TEST_F(Joints, HingeLimitsStopTheSwing) {
  auto trailer = body<BoxCollider>("Flap", {0, 5, 0}, 5);
  trailer->useGravity = false;
  auto& hinge = trailer.object().add<HingeJoint>();
  hinge.anchor = {0, 0, 0.5f};
  hinge.axis = {1, 0, 0};
  hinge.useLimits = true;
  hinge.minAngle = -30;
  hinge.maxAngle = 30;
  run(kStep);
  trailer->setAngularVelocity({4, 0, 0});
  run(1.0f);
  EXPECT_LT(std::fabs(hinge.angle()), 33);
  EXPECT_GT(std::fabs(hinge.angle()), 20);
}

}  // namespace
}  // namespace sb::physics::test
