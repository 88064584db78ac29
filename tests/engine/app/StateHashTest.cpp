// The state hash: it follows the bodies, time and stored progress, and nothing
// that drawing does.
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/App.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Render.h"

namespace sb::app {
namespace {

class StateHash : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::reset();
    engine::setHeadless(true);
    prefs::deleteAll();
    engine::addSubsystem(physics::makePhysicsSubsystem());
    Object ground = Object::create("Ground");
    ground.add<BoxCollider>().size = {20, 1, 20};
    car = Object::create("Car");
    car.transform().setPosition({0, 2, 0});
    car.add<BoxCollider>();
    body = Ref<Rigidbody>(car.add<Rigidbody>());
    Object fish = Object::create("Fish");
    fish.transform().setPosition({5, 3, 0});
    auto& fb = fish.add<Rigidbody>();
    fb.scenery = true;
    fb.useGravity = false;
    fishBody = Ref<Rigidbody>(fb);
    for (int i = 0; i < 5; ++i) engine::frame(0.02f);
  }
  void TearDown() override {
    engine::reset();
    prefs::close();
  }
  Object car;
  Ref<Rigidbody> body, fishBody;
};

// One row of the table: apply makes the change on the fixture's two bodies, and changesHash says
// whether the hash must differ afterwards.
struct Change {
  const char* name;
  std::function<void(Rigidbody& car, Rigidbody& fish)> apply;
  bool changesHash;
};
// GoogleTest finds this by argument lookup and uses it to show the parameter, which would
// otherwise be printed as raw bytes.
void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class StateHashChange : public StateHash, public ::testing::WithParamInterface<Change> {};

TEST_P(StateHashChange, FollowsWhatItCovers) {
  uint64_t before = stateHash();
  EXPECT_EQ(stateHash(), before);  // reading it changes nothing
  GetParam().apply(*body, *fishBody);
  // Comparing two bools checks both directions: a change that must show and one that must not.
  EXPECT_EQ(stateHash() != before, GetParam().changesHash);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateHashChange,
    ::testing::Values(
        Change{"BodyMovedAMillimetre",
               [](Rigidbody& c, Rigidbody&) {
                 c.object().transform().setPosition(c.position() + Vec3{0.001f, 0, 0});
               },
               true},
        Change{"BodyMovedBelowTheRounding",
               [](Rigidbody& c, Rigidbody&) {
                 // The car's x is near 0, where a float can still hold a step of 1e-7. It is
                 // therefore the hash's rounding that hides the move; at x = 9 the float itself
                 // would lose it.
                 Vec3 p = c.position();
                 c.object().transform().setPosition({p.x + 1e-7f, p.y, p.z});
               },
               false},
        Change{"BodyTurned",
               [](Rigidbody& c, Rigidbody&) {
                 c.object().transform().setRotation(Quat::euler(0, 10, 0));
               },
               true},
        Change{"BodySpedUp",
               [](Rigidbody& c, Rigidbody&) {
                 c.setVelocity({0, 0, 3});
               },
               true},
        Change{"BodySpun",
               [](Rigidbody& c, Rigidbody&) {
                 c.setAngularVelocity({0, 1, 0});
               },
               true},
        Change{"SceneryMoved",
               [](Rigidbody&, Rigidbody& f) {
                 f.object().transform().setPosition({9, 9, 9});
                 f.setVelocity({1, 1, 1});
               },
               false},
        Change{"ProgressStored", [](Rigidbody&, Rigidbody&) { prefs::setInt("coins", 400); }, true},
        Change{"TextStored", [](Rigidbody&, Rigidbody&) { prefs::setString("playerName", "Ann"); },
               true},
        Change{"OneMoreFrame", [](Rigidbody&, Rigidbody&) { engine::frame(0.02f); }, true},
        Change{"BodyRemoved",
               [](Rigidbody& c, Rigidbody&) {
                 Object::destroy(c.object());
                 // A frame of zero length lets the removal take effect without adding simulated
                 // time.
                 engine::frame(0);
               },
               true}));

TEST_F(StateHash, ARedrawnFrameChangesNothing) {
  render::RenderConfig rc;
  rc.width = 64;
  rc.height = 36;
  engine::addSubsystem(render::makeRenderSubsystem(rc));
  Object cam = Object::create("Camera");
  cam.add<render::Camera>();
  cam.transform().setPosition({0, 3, -8});
  // The camera's first frame belongs to the baseline, so only the extra drawing below lies between
  // the two hashes.
  engine::frame(0.02f);
  uint64_t before = stateHash();
  // Calling the drawing steps directly, not through engine::frame(), repeats them without moving
  // time or physics on.
  for (int i = 0; i < 3; ++i)
    for (auto& s : subsystemList()) {
      s->render();
      s->gui();
    }
  EXPECT_EQ(stateHash(), before);
}

TEST_F(StateHash, SameRunSameHash) {
  uint64_t first = stateHash();
  engine::frame(0.02f);
  uint64_t second = stateHash();
  // SetUp starts with a reset, so it can be called by hand in mid-test; car, body and fishBody
  // then refer to the new world.
  SetUp();  // the same world built again, the same frames run
  EXPECT_EQ(stateHash(), first);
  engine::frame(0.02f);
  EXPECT_EQ(stateHash(), second);
  // 64 bits at four bits a digit make 16 digits, so leading zeros have to be kept.
  EXPECT_EQ(stateHashHex().size(), 16u);
}

}  // namespace
}  // namespace sb::app
