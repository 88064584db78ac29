// Ray casts: the nearest hit with its point, normal and distance, by layer,
// past triggers, exact on large boxes; and through a camera's pixel.
#include "PhysicsFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"

namespace sb::physics::test {
namespace {

class Ray : public PhysicsFixture {};

TEST_F(Ray, NearestHitGivesPointNormalDistanceAndCollider) {
  // Along Z the near box spans 4 to 6 and the far one 9 to 11, so a cast from the origin that took
  // the wrong box would report 9 instead of 4.
  auto nearBox = staticBox("Near", {0, 0, 5}, {2, 2, 2});
  auto farBox = staticBox("Far", {0, 0, 10}, {2, 2, 2});
  auto ball = body<SphereCollider>("Ball", {0, 0, -5});
  ball->useGravity = false;
  // The casts come after a frame, so that the new colliders are in the physics world.
  run(kStep);
  RayHit hit;
  ASSERT_TRUE(raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_TRUE(hit.collider == Ref<Collider>(nearBox));
  EXPECT_FALSE(hit.body);
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  EXPECT_NEAR(distance(hit.point, {0, 0, 4}), 0, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
  // Too short to reach, a direction that is not unit length, and the body behind.
  EXPECT_FALSE(raycast({0, 0, 0}, {0, 0, 1}, 3.9f, hit));
  // The earlier cast left the near box in hit. A miss must clear it, so that a caller reusing the
  // same RayHit does not see an old collider.
  EXPECT_FALSE(hit.collider);
  // The direction has length 7, yet the distance must come back in metres: the ball's surface is
  // at z = -4.5, so 4.5 and not a seventh of it.
  ASSERT_TRUE(raycast({0, 0, 0}, {0, 0, -7}, 100, hit));
  EXPECT_TRUE(hit.body == ball);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, 1, 1e-4f);
  // An oblique ray meets the box's top face.
  ASSERT_TRUE(raycast({0, 3, 2}, Vec3{0, -1, 1}.normalized(), 100, hit));
  EXPECT_TRUE(hit.collider == Ref<Collider>(nearBox));
  EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
  // Bad input: no hit rather than a fault.
  EXPECT_FALSE(raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
  EXPECT_FALSE(raycast({0, 0, 0}, {0, 0, 1}, -1, hit));
  // Comparisons with NaN are false, so a check for a negative length alone would let this one
  // through.
  EXPECT_FALSE(raycast({0, 0, 0}, {0, 0, 1}, std::nanf(""), hit));
}

TEST_F(Ray, LayerMaskAndTriggersDecideWhatIsSeen) {
  constexpr int kGlass = 5;
  // From the origin the ray meets the glass, then the zone, then the wall. Each cast below leaves
  // out something nearer to show what lies behind it.
  auto glass = staticBox("Glass", {0, 0, 3}, {4, 4, 0.1f});
  glass.object().setLayer(kGlass);
  auto zone = staticBox("Zone", {0, 0, 6}, {4, 4, 1});
  zone->isTrigger = true;
  auto wall = staticBox("Wall", {0, 0, 9}, {4, 4, 1});
  run(kStep);
  RayHit hit;
  ASSERT_TRUE(raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_TRUE(hit.collider == Ref<Collider>(glass));
  // The mask has one bit per layer. Clearing bit 5 hides the glass, and the zone is passed over
  // because triggers are not asked for.
  ASSERT_TRUE(raycast({0, 0, 0}, {0, 0, 1}, 100, hit, kAllLayers & ~(1u << kGlass)));
  EXPECT_TRUE(hit.collider == Ref<Collider>(wall)) << "triggers are skipped";
  ASSERT_TRUE(raycast({0, 0, 0}, {0, 0, 1}, 100, hit, kAllLayers & ~(1u << kGlass), true));
  EXPECT_TRUE(hit.collider == Ref<Collider>(zone));
  // The shifts run left to right and give bit 6 alone, a layer none of the three boxes is on.
  EXPECT_FALSE(raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 1u << kGlass << 1));
}

TEST_F(Ray, LargeGroundBoxIsHitExactlyEverywhere) {
  // Wheels stand on such boxes; a few millimetres of error is a bump to a spring.
  staticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
  run(kStep);
  // The points include wheel offsets of the test car, such as x = -0.8 with z = 1.35, and z = 199
  // lies one metre inside the box's edge at 200.
  for (float x : {-150.0f, -0.8f, 0.0f, 0.3f, 77.7f})
    for (float z : {-120.0f, -1.35f, 1.35f, 199.0f}) {
      RayHit hit;
      ASSERT_TRUE(raycast({x, 0.6f, z}, Vec3::down(), 1, hit));
      EXPECT_NEAR(hit.point.y, 0, 1e-5f) << x << ", " << z;
      EXPECT_NEAR(hit.distance, 0.6f, 1e-5f);
    }
}

TEST_F(Ray, CastsAgainstEveryShapeKind) {
  Object capsule = Object::create("Capsule");
  capsule.transform().setPosition({0, 0, 5});
  capsule.add<CapsuleCollider>();  // radius 0.5 about Y
  Object hull = Object::create("Hull");
  hull.transform().setPosition({3, 0, 5});
  auto& h = hull.add<MeshCollider>();
  // The points are relative to the object at {3, 0, 5}. The flat face at local z = -1 is therefore
  // at world z = 4, which is the distance expected below.
  h.vertices = {{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}, {0, 0, 1}};
  h.convex = true;
  Object mesh = Object::create("Mesh");
  // This object stays at the origin, so its vertices are world positions: a single triangle in the
  // plane z = 4, with the ray at x = 6 passing through its inside.
  auto& m = mesh.add<MeshCollider>();
  m.vertices = {{5, -1, 4}, {7, -1, 4}, {6, 1, 4}};
  m.triangles = {0, 1, 2};
  run(kStep);
  RayHit hit;
  ASSERT_TRUE(raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
  EXPECT_TRUE(hit.collider.object() == capsule);
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  ASSERT_TRUE(raycast({3, 0, 0}, {0, 0, 1}, 10, hit));
  EXPECT_TRUE(hit.collider.object() == hull);
  EXPECT_NEAR(hit.distance, 4, 0.02f);
  ASSERT_TRUE(raycast({6, 0, 0}, {0, 0, 1}, 10, hit));
  EXPECT_TRUE(hit.collider.object() == mesh);
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  // Only the size is checked, so the normal may point to either side of the triangle.
  EXPECT_NEAR(std::fabs(hit.normal.z), 1, 1e-3f);
}

TEST_F(Ray, ThroughACameraPixelPicksWhatIsUnderThePointer) {
  input::setScreenSize({640, 360});
  auto car = body<BoxCollider>("Car", {4, 0, 0});
  // Kinematic, so that gravity does not move the car away from the point projected below.
  car->isKinematic = true;
  auto other = staticBox("Other", {-4, 0, 0}, {1, 1, 1});
  Object eye = Object::create("Eye");
  eye.transform().setPosition({0, 0, -10});
  auto& cam = eye.add<render::Camera>();
  run(kStep);
  RayHit hit;
  // The pixel is worked out by the camera itself and then cast back, so the test needs no
  // knowledge of the field of view.
  const Vec3 onScreen = cam.worldToScreenPoint({4, 0, 0});
  ASSERT_TRUE(raycastThroughPixel(cam, {onScreen.x, onScreen.y}, hit));
  EXPECT_TRUE(hit.body == car);
  const Vec3 otherOnScreen = cam.worldToScreenPoint({-4, 0, 0});
  ASSERT_TRUE(raycastThroughPixel(cam, {otherOnScreen.x, otherOnScreen.y}, hit));
  EXPECT_TRUE(hit.collider == Ref<Collider>(other));
  // x = 320 is the middle column of the 640 wide screen. The boxes lie to either side, from 3.5 to
  // 4.5 off the centre, so the ray passes between them.
  EXPECT_FALSE(raycastThroughPixel(cam, {320, 350}, hit));  // sky
}

}  // namespace
}  // namespace sb::physics::test
