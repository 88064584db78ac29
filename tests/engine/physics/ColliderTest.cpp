// The colliders: every shape rests where it should, the colliders of children
// make one body with the rigid body above them, and layers keep apart what the
// collision matrix says.
#include <functional>

#include "PhysicsFixture.h"

namespace sb::physics::test {
namespace {

// The eight corners of a unit cube, and its twelve triangles.
std::vector<Vec3> cubeCorners() {
  std::vector<Vec3> v;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) v.push_back({x, y, z});
  return v;
}

struct ShapeCase {
  const char* name;
  std::function<void(Object)> addShape;  // on the falling object
  float restHeight;                      // of the object's origin above the floor
};

void PrintTo(const ShapeCase& k, std::ostream* os) {
  *os << k.name;
}

class Collide : public PhysicsFixture {};

class Shapes : public PhysicsFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, FallingBodyComesToRestOnTheFloor) {
  const ShapeCase& k = GetParam();
  floor();
  Object o = Object::create(k.name);
  o.transform().setPosition({0, 3, 0});
  k.addShape(o);
  auto& rb = o.add<Rigidbody>();
  run(3.0f);
  EXPECT_NEAR(o.transform().position().y, k.restHeight, 0.03f);
  EXPECT_LT(rb.velocity().length(), 0.05f);
  Vec3 mn, mx;
  o.get<Collider>()->bounds(mn, mx);
  EXPECT_NEAR(mn.y, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, Shapes,
    ::testing::Values(ShapeCase{"Box",
                                [](Object o) {
                                  o.add<BoxCollider>().size = {2, 0.4f, 1};
                                },
                                0.2f},
                      ShapeCase{"Sphere", [](Object o) { o.add<SphereCollider>().radius = 0.3f; },
                                0.3f},
                      ShapeCase{"CapsuleLyingAlongX",
                                [](Object o) {
                                  auto& c = o.add<CapsuleCollider>();
                                  c.direction = 0;
                                  c.radius = 0.25f;
                                },
                                0.25f},
                      ShapeCase{"ConvexHull",
                                [](Object o) {
                                  auto& m = o.add<MeshCollider>();
                                  m.vertices = cubeCorners();
                                  m.convex = true;
                                },
                                0.5f},
                      ShapeCase{"ScaledBoxWithCentre",
                                [](Object o) {
                                  o.transform().setLocalScale({1, 2, 1});
                                  auto& b = o.add<BoxCollider>();
                                  b.center = {0, 0.25f, 0};
                                },
                                0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Collide, StaticTriangleMeshCarriesABody) {
  // A 20 m ramp of two triangles, rising 2 m towards +Z; it is static with no body.
  Object ramp = Object::create("Ramp");
  auto& m = ramp.add<MeshCollider>();
  m.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 2, 10}, {-10, 2, 10}};
  m.triangles = {0, 2, 1, 0, 3, 2};
  auto crate = body<BoxCollider>("Crate", {0, 3, 0});
  run(2.0f);
  // It landed on the mesh (1 m up at z = 0) and rests on the gentle slope.
  EXPECT_LT(crate->position().y, 2.0f);
  EXPECT_GT(crate->position().y, 1.3f);
  EXPECT_FALSE(m.attachedRigidbody());
}

TEST_F(Collide, ChildCollidersMakeOneBodyWithTheNearestRigidBodyAbove) {
  floor();
  Object root = Object::create("Cart");
  root.transform().setPosition({0, 2, 0});
  auto& rb = root.add<Rigidbody>();
  rb.mass = 10;
  Object left = Object::create("Left", root);
  left.transform().setLocalPosition({-1, 0, 0});
  auto& lc = left.add<SphereCollider>();
  Object right = Object::create("Right", root);
  right.transform().setLocalPosition({1, 0, 0});
  Object deeper = Object::create("Deeper", right);
  auto& rc = deeper.add<SphereCollider>();
  // A rigid body further down starts a body of its own.
  Object loose = Object::create("Loose", root);
  loose.transform().setLocalPosition({0, 3, 3});
  loose.add<BoxCollider>();
  auto& looseRb = loose.add<Rigidbody>();
  run(3.0f);
  EXPECT_TRUE(lc.attachedRigidbody() == Ref<Rigidbody>(rb));
  EXPECT_TRUE(rc.attachedRigidbody() == Ref<Rigidbody>(rb));
  EXPECT_TRUE(loose.get<BoxCollider>()->attachedRigidbody() == Ref<Rigidbody>(looseRb));
  // Both balls hold the cart up level: one body, resting on two spheres.
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(left.transform().position().y, right.transform().position().y, 0.01f);
  // A ray finds the child collider and names the body it belongs to.
  RayHit hit;
  ASSERT_TRUE(raycast({1, 5, 0}, Vec3::down(), 10, hit));
  EXPECT_TRUE(hit.collider == Ref<Collider>(rc));
  EXPECT_TRUE(hit.body == Ref<Rigidbody>(rb));
}

TEST_F(Collide, StaticColliderMovedByCodeMovesAndWakesWhatSleepsOnIt) {
  auto shelf = staticBox("Shelf", {0, 2, 0}, {2, 0.2f, 2});
  floor();
  auto crate = body<BoxCollider>("Crate", {0, 2.6f, 0});
  run(4.0f);
  ASSERT_TRUE(crate->isSleeping());
  ASSERT_NEAR(crate->position().y, 2.6f, 0.03f);
  shelf.object().transform().setPosition({5, 2, 0});
  run(kStep);
  RayHit hit;
  ASSERT_TRUE(raycast({5, 5, 0}, Vec3::down(), 10, hit));
  EXPECT_TRUE(hit.collider == Ref<Collider>(shelf));
  EXPECT_NEAR(hit.point.y, 2.1f, 1e-4f);
  run(1.5f);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);  // fell to the floor

  // Asleep on a box that is then switched off, it falls too.
  auto step = staticBox("Step", {10, 1, 0}, {2, 0.2f, 2});
  auto second = body<BoxCollider>("Second", {10, 1.6f, 0});
  run(4.0f);
  ASSERT_TRUE(second->isSleeping());
  step->setEnabled(false);
  run(1.5f);
  EXPECT_NEAR(second->position().y, 0.5f, 0.03f);
}

TEST_F(Collide, LayersThatDoNotCollidePassThroughEachOther) {
  constexpr int kGhost = 8, kGround = 9;
  auto ground = floor();
  ground.object().setLayer(kGround);
  auto ghost = body<SphereCollider>("Ghost", {0, 2, 0});
  ghost.object().setLayer(kGhost);
  auto ball = body<SphereCollider>("Ball", {3, 2, 0});
  setLayerCollision(kGhost, kGround, false);
  EXPECT_FALSE(layersCollide(kGround, kGhost));
  EXPECT_TRUE(layersCollide(kGhost, kGhost));
  run(1.0f);
  EXPECT_LT(ghost->position().y, -1.0f);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
  // Switched back on mid-fall, they collide again.
  setLayerCollision(kGhost, kGround, true);
  ghost.object().transform().setPosition({0, 2, 0});
  ghost->setVelocity({});
  run(1.5f);
  EXPECT_NEAR(ghost->position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace sb::physics::test
