// Transforms: local and world pose through the parent chain, and the helpers
// built on them. Y up, Z forward, X right; euler(0, 90, 0) turns forward right.
#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

// The car faces world +X, sits at x = 10 and doubles sizes. The seat is one local unit ahead of
// it, which puts it at x = 10 + 2 x 1 = 12 in the world.
class Transforms : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    parent = Object::create("Car").transform();
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    child = Object::create("Seat", parent.object()).transform();
    child.setLocalPosition({0, 0, 1});
  }
  Transform parent, child;
};

TEST_F(Transforms, WorldPoseGoesThroughTheParent) {
  EXPECT_TRUE(near(child.position(), {12, 0, 0}));
  EXPECT_TRUE(near(child.forward(), {1, 0, 0}));
  child.setLocalEulerAngles({0, 30, 0});
  // Yaw adds up along the chain, 90 + 30 = 120, and scale multiplies per axis, so the y scale
  // below is 2 x 3 = 6.
  EXPECT_TRUE(near(child.eulerAngles(), {0, 120, 0}));
  EXPECT_TRUE(near(child.localEulerAngles(), {0, 30, 0}));
  child.setLocalScale({1, 3, 1});
  EXPECT_TRUE(near(child.lossyScale(), {2, 6, 2}));
  EXPECT_TRUE(near(child.localScale(), {1, 3, 1}));
}

TEST_F(Transforms, SettingWorldPoseWorksOutTheLocalOne) {
  // Relative to the car this is (0, 0, -4). The car's right points along world -Z, so that is 4 to
  // its right, and dividing by its scale of 2 gives the local (2, 0, 0).
  child.setPosition({10, 0, -4});
  EXPECT_TRUE(near(child.localPosition(), {2, 0, 0}));
  EXPECT_TRUE(near(child.position(), {10, 0, -4}));
  // The local yaw is the world yaw less the parent's: 180 - 90 = 90.
  child.setRotation(Quat::euler(0, 180, 0));
  EXPECT_TRUE(near(child.localEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(near(child.forward(), {0, 0, -1}));
  child.setPositionAndRotation({10, 5, 0}, Quat::identity());
  EXPECT_TRUE(near(child.position(), {10, 5, 0}));
  EXPECT_TRUE(near(child.forward(), {0, 0, 1}));
}

// Angles may be set as negatives but are read back with a full turn added: -90 becomes 270 and -30
// becomes 330. Compare against the range 0 to 360 and not against what was set.
TEST_F(Transforms, EulerAnglesReadInZeroTo360) {
  parent.setParent({});
  parent.setEulerAngles({-90, 0, 0});
  EXPECT_TRUE(near(parent.eulerAngles(), {270, 0, 0}));
  parent.setEulerAngles({0, -30, 0});
  EXPECT_TRUE(near(parent.eulerAngles(), {0, 330, 0}));
}

TEST_F(Transforms, MatricesAndPointTransformsAgree) {
  // Rotation about all three axes and an uneven scale make sure that a wrong order of scale,
  // rotation and translation cannot pass by chance.
  child.setLocalEulerAngles({20, 40, 10});
  child.setLocalScale({1, 0.5f, 3});
  Vec3 p{0.3f, -2, 5};
  Vec3 world = child.transformPoint(p);
  EXPECT_TRUE(near(child.localToWorld().transformPoint(p), world));
  EXPECT_TRUE(near(child.inverseTransformPoint(world), p));
  EXPECT_TRUE(near(child.worldToLocal().transformPoint(world), p));
  EXPECT_TRUE(near(child.localToWorld().translation(), child.position()));
  EXPECT_TRUE(near(parent.transformPoint({0, 0, 1}), {12, 0, 0}));
}

// The seat's own scale is 1 and the car's is 2, so a unit vector comes out 2 long while a
// direction keeps its length. The inverse calls undo exactly that.
TEST_F(Transforms, DirectionsIgnoreScaleVectorsDoNot) {
  EXPECT_TRUE(near(child.transformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(near(child.transformVector({0, 0, 1}), {2, 0, 0}));
  EXPECT_TRUE(near(child.inverseTransformDirection({1, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(near(child.inverseTransformVector({2, 0, 0}), {0, 0, 1}));
}

struct AxesCase {
  const char* name;
  Vec3 euler;
  Vec3 forward, up, right;
};

class Axes : public CoreTest, public ::testing::WithParamInterface<AxesCase> {};

// The object has no parent, so its axes depend on the given angles alone.
TEST_P(Axes, FollowTheRotation) {
  Transform t = Object::create("Cam").transform();
  t.setEulerAngles(GetParam().euler);
  EXPECT_TRUE(near(t.forward(), GetParam().forward));
  EXPECT_TRUE(near(t.up(), GetParam().up));
  EXPECT_TRUE(near(t.right(), GetParam().right));
}

// These rows fix the signs: positive yaw turns the nose right, positive pitch tips it down, and
// positive roll swings up towards -X and lifts the right side.
INSTANTIATE_TEST_SUITE_P(
    Cases, Axes,
    ::testing::Values(AxesCase{"Identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
                      AxesCase{"YawRight", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                      AxesCase{"PitchDown", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
                      AxesCase{"Roll", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

using Moves = CoreTest;

TEST_F(Moves, RotateInLocalOrWorldSpace) {
  Transform a = Object::create("A").transform();
  Transform b = Object::create("B").transform();
  // The loop works on copies, yet a and b turn as well: a Transform refers to its object and does
  // not hold the pose itself.
  for (Transform t : {a, b}) t.setEulerAngles({0, 90, 0});
  a.rotate({90, 0, 0}, Space::Self);   // tips its own nose down
  b.rotate({90, 0, 0}, Space::World);  // rolls about the world X it points along
  EXPECT_TRUE(near(a.forward(), {0, -1, 0}));
  EXPECT_TRUE(near(b.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(b.up(), {0, 0, 1}));
  Transform c = Object::create("C").transform();
  c.setEulerAngles({0, 90, 0});
  // Turning about an axis by an angle must match the Euler form used on a.
  c.rotate(Vec3::right(), 90, Space::Self);
  EXPECT_TRUE(near(c.forward(), a.forward()));
  // The nose points straight down, so a turn about world up leaves it there and only swings the
  // right side from -Z to +X.
  c.rotate(Vec3::up(), -90, Space::World);
  EXPECT_TRUE(near(c.forward(), {0, -1, 0}));
  EXPECT_TRUE(near(c.right(), {1, 0, 0}));
}

TEST_F(Moves, TranslateInLocalOrWorldSpace) {
  Transform t = Object::create("Boat").transform();
  t.setEulerAngles({0, 90, 0});
  // Without a space argument the move is local, so one unit forward goes along world X after the
  // 90 degree yaw. The same vector in world space goes along Z.
  t.translate({0, 0, 1});
  EXPECT_TRUE(near(t.position(), {1, 0, 0}));
  t.translate({0, 0, 1}, Space::World);
  EXPECT_TRUE(near(t.position(), {1, 0, 1}));
}

TEST_F(Moves, LookAtWithAnUpHint) {
  Transform t = Object::create("Cam").transform();
  t.setPosition({0, 0, -5});
  t.lookAt({5, 0, -5});
  EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(t.up(), {0, 1, 0}));
  // Looking straight up is parallel to the usual up direction, which then cannot settle the roll,
  // so the test passes +Z as the hint.
  t.lookAt({0, 5, -5}, {0, 0, 1});
  EXPECT_TRUE(near(t.forward(), {0, 1, 0}));
  EXPECT_TRUE(near(t.up(), {0, 0, 1}));
  t.lookAt(t.position());  // nowhere to look: unchanged
  EXPECT_TRUE(near(t.forward(), {0, 1, 0}));
}

// The object swings round the point and turns by the same angle, so its forward moves from +Z to
// +X along with its position.
TEST_F(Moves, RotateAroundAPoint) {
  Transform t = Object::create("Fish").transform();
  t.setPosition({0, 0, 5});
  t.rotateAround({0, 0, 0}, Vec3::up(), 90);
  EXPECT_TRUE(near(t.position(), {5, 0, 0}));
  EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
}

TEST_F(Moves, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  Transform dock = Object::create("Dock").transform();
  dock.setPosition({0, 0, 10});
  dock.setEulerAngles({0, 90, 0});
  dock.setLocalScale({2, 2, 2});
  Transform boat = Object::create("Boat").transform();
  boat.setPosition({1, 2, 3});
  // The world pose is kept by working out a new local one. The boat is (1, 2, -7) from the dock;
  // undoing the yaw gives (7, 2, 1), and halving for the scale gives (3.5, 1, 0.5).
  boat.setParent(dock);
  EXPECT_TRUE(near(boat.position(), {1, 2, 3}));
  EXPECT_TRUE(near(boat.forward(), {0, 0, 1}));
  EXPECT_TRUE(near(boat.lossyScale(), {1, 1, 1}));
  Vec3 local = boat.localPosition();
  // With false the local numbers are kept instead, so without a parent they become the world
  // position and the boat jumps to (3.5, 1, 0.5).
  boat.setParent({}, false);
  EXPECT_TRUE(near(boat.position(), local));
  EXPECT_EQ(dock.childCount(), 0);
}

// Reading a pose must not raise the version. Each of the three setters raises it by one, so a
// caller can compare versions to detect a change.
TEST_F(Moves, VersionCountsPoseChanges) {
  Transform t = Object::create("Body").transform();
  uint64_t v = t.version();
  (void)t.position();
  EXPECT_EQ(t.version(), v);
  t.setPosition({1, 0, 0});
  t.rotate({0, 10, 0});
  t.setLocalScale({2, 2, 2});
  EXPECT_EQ(t.version(), v + 3);
}

}  // namespace
}  // namespace sb::core::test
