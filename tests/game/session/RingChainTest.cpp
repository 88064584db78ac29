// A chain of three rings wired by attachCourseTriggers: each pass hides the ring,
// shows its marker and the next ring, and hides the previous ring's marker.
#include <array>

#include "game/session/CourseTriggers.h"
#include "game/session/ring1.h"
#include "tests/game/session/SessionFixture.h"

namespace seabed::testing {
namespace {

// Builds three rings and three markers under one level root, with only ring 0 shown, and has
// attachCourseTriggers wire them once they all exist. The tests then call the rings' trigger
// handlers directly with a truck's collider and compare the shown flags. Each test gets its own
// scene, so they may rewire or hide pieces freely.
class RingChainTest : public SessionTest {
 protected:
  void SetUp() override {
    // The base set-up brings up the fresh engine, so it has to run before the first object is
    // created.
    SessionTest::SetUp();
    level = sb::Object::create("level0");
    for (int k = 0; k < 3; ++k) {
      rings[k] = sb::Object::create("Ring" + std::to_string(k), level);
      rings[k].setActive(k == 0);
      markers[k] = sb::Object::create("Ring" + std::to_string(k) + "Yellow", level);
      markers[k].setActive(false);
    }
    attachCourseTriggers(level, 1);
    truck = tagged("truck", "Truck");
    truckCollider = truck.add<sb::BoxCollider>();
  }

  // Needs the ring1 that the wiring added. No frame or physics step runs, so only the handler
  // itself can change the flags.
  void pass(int k) { rings[k].get<ring1>()->onTriggerEntry(truckCollider.get()); }

  // Shown flags of ring 0..2 and marker 0..2.
  std::array<bool, 6> state() const {
    return {rings[0].activeSelf(),   rings[1].activeSelf(),   rings[2].activeSelf(),
            markers[0].activeSelf(), markers[1].activeSelf(), markers[2].activeSelf()};
  }

  sb::Object level, truck;
  std::array<sb::Object, 3> rings, markers;
  sb::Ref<sb::BoxCollider> truckCollider;
};

TEST_F(RingChainTest, WiresTheChainInNumberOrder) {
  auto r0 = rings[0].get<ring1>(), r1 = rings[1].get<ring1>(), r2 = rings[2].get<ring1>();
  ASSERT_TRUE(r0 && r1 && r2);
  EXPECT_EQ(r0->Yellow, markers[0]);
  ASSERT_EQ(r0->Next.size(), 1);
  EXPECT_EQ(r0->Next[0], rings[1]);
  // The ends of the chain have empty arrays: ring 0 has no previous marker and ring 2 has no next
  // ring.
  EXPECT_TRUE(r0->previousYellow.empty());
  ASSERT_EQ(r1->previousYellow.size(), 1);
  EXPECT_EQ(r1->previousYellow[0], markers[0]);
  EXPECT_EQ(r1->Next[0], rings[2]);
  EXPECT_TRUE(r2->Next.empty());
  EXPECT_EQ(r2->previousYellow[0], markers[1]);
}

TEST_F(RingChainTest, EachPassAdvancesTheChain) {
  using S = std::array<bool, 6>;
  EXPECT_EQ(state(), (S{true, false, false, false, false, false}));
  pass(0);
  EXPECT_EQ(state(), (S{false, true, false, true, false, false}));
  pass(1);
  EXPECT_EQ(state(), (S{false, false, true, false, true, false}));
  pass(2);
  EXPECT_EQ(state(), (S{false, false, false, false, false, true}));
}

// Arrays with more than one element are skipped, like empty ones.
TEST_F(RingChainTest, ArraysOfTwoAreSkipped) {
  auto r1 = rings[1].get<ring1>();
  // Next now holds rings 2 and 0, and previousYellow holds markers 0 and 2.
  r1->Next.push_back(rings[0]);
  r1->previousYellow.push_back(markers[2]);
  // Marker 0 is shown and ring 0 hidden by hand, so the pass would visibly change them if it used
  // either array.
  markers[0].setActive(true);
  rings[0].setActive(false);
  rings[1].setActive(true);
  pass(1);
  EXPECT_FALSE(rings[1].activeSelf());
  EXPECT_TRUE(markers[1].activeSelf());
  EXPECT_FALSE(rings[2].activeSelf());
  EXPECT_FALSE(rings[0].activeSelf());
  EXPECT_TRUE(markers[0].activeSelf());
}

TEST_F(RingChainTest, AttachingTwiceAddsNothingMore) {
  attachCourseTriggers(level, 1);
  EXPECT_EQ(rings[1].getAll<ring1>().size(), 1u);
}

}  // namespace
}  // namespace seabed::testing
