// Changes made by code to colliders already in the world take effect at the
// very next step: moves, new parents, scales, shape fields, layers, triggers and
// switching off, for static colliders and for the colliders of a body.
#include <functional>

#include "PhysicsFixture.h"

namespace sb::physics::test {
namespace {

constexpr int kHidden = 5;  // a layer the probe ray leaves out

// A plate on a stand (static), a lift (kinematic body) with a plate of its own
// on a child, and a spare object that is nobody's parent yet.
struct Scene {
  Object stand, other, lift;
  Ref<BoxCollider> plate, liftPlate;
};

struct ChangeCase {
  const char* name;
  std::function<void(Scene&)> change;
  float probeX;    // where the ray comes straight down
  bool hits;       // whether it hits anything after the change
  float topY = 0;  // and where, when it does
};

void PrintTo(const ChangeCase& k, std::ostream* os) {
  *os << k.name;
}

class Changes : public PhysicsFixture, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  Scene s;
  void SetUp() override {
    PhysicsFixture::SetUp();
    // Plate top at y = 1.1 over x in [-1, 1].
    s.stand = Object::create("Stand");
    Object p = Object::create("Plate", s.stand);
    p.transform().setLocalPosition({0, 1, 0});
    s.plate = Ref<BoxCollider>(p.add<BoxCollider>());
    s.plate->size = {2, 0.2f, 2};
    s.other = Object::create("Other");
    s.other.transform().setPosition({5, 0, 0});
    // Lift plate top at y = 1.1 over x in [-11, -9].
    s.lift = Object::create("Lift");
    s.lift.transform().setPosition({-10, 0, 0});
    auto& rb = s.lift.add<Rigidbody>();
    rb.isKinematic = true;
    Object lp = Object::create("LiftPlate", s.lift);
    lp.transform().setLocalPosition({0, 1, 0});
    s.liftPlate = Ref<BoxCollider>(lp.add<BoxCollider>());
    s.liftPlate->size = {2, 0.2f, 2};
    run(5 * kStep);  // in the world, and a few steps with nothing changing
  }
  static bool probe(float x, RayHit& hit) {
    return raycast({x, 5, 0}, Vec3::down(), 10, hit, ~(1u << kHidden));
  }
};

TEST_P(Changes, TakeEffectAtTheNextStep) {
  const ChangeCase& k = GetParam();
  RayHit hit;
  ASSERT_TRUE(probe(0, hit));
  ASSERT_NEAR(hit.point.y, 1.1f, 1e-4f);
  k.change(s);
  run(kStep);
  ASSERT_EQ(probe(k.probeX, hit), k.hits);
  if (k.hits) {
    EXPECT_NEAR(hit.point.y, k.topY, 1e-3f);
  }
}

Object plateOf(Scene& s) {
  return s.plate.object();
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, Changes,
    ::testing::Values(
        ChangeCase{"StaticMoved",
                   [](Scene& s) {
                     plateOf(s).transform().setPosition({5, 1, 0});
                   },
                   5, true, 1.1f},
        ChangeCase{"StaticRotated",
                   [](Scene& s) {
                     plateOf(s).transform().setRotation(Quat::euler({0, 0, 90}));
                   },
                   0, true, 2.0f},
        ChangeCase{"StaticParentMoved",
                   [](Scene& s) {
                     s.stand.transform().setPosition({5, 0, 0});
                   },
                   5, true, 1.1f},
        ChangeCase{"StaticParentRescaled",
                   [](Scene& s) {
                     s.stand.transform().setLocalScale({1, 2, 1});
                   },
                   0, true, 2.2f},
        ChangeCase{"StaticReparentedInPlace",
                   [](Scene& s) { plateOf(s).setParent(s.other, false); }, 5, true, 1.1f},
        // The new parent was nobody's parent when the plate went in; moving it
        // later still moves the plate.
        ChangeCase{"StaticNewParentMovedLater",
                   [](Scene& s) {
                     plateOf(s).setParent(s.other, false);
                     engine::frame(kStep);
                     s.other.transform().setPosition({20, 0, 0});
                   },
                   20, true, 1.1f},
        ChangeCase{"StaticResized",
                   [](Scene& s) {
                     s.plate->size = {2, 1, 2};
                   },
                   0, true, 1.5f},
        ChangeCase{"StaticCentreShifted",
                   [](Scene& s) {
                     s.plate->center = {0, 1, 0};
                   },
                   0, true, 2.1f},
        ChangeCase{"StaticLayerChanged", [](Scene& s) { plateOf(s).setLayer(kHidden); }, 0, false},
        ChangeCase{"StaticMadeTrigger", [](Scene& s) { s.plate->isTrigger = true; }, 0, false},
        ChangeCase{"StaticSwitchedOff", [](Scene& s) { s.plate->setEnabled(false); }, 0, false},
        ChangeCase{"StaticParentDeactivated", [](Scene& s) { s.stand.setActive(false); }, 0, false},
        ChangeCase{"BodyChildMoved",
                   [](Scene& s) {
                     s.liftPlate.object().transform().setLocalPosition({0, 2, 0});
                   },
                   -10, true, 2.1f},
        ChangeCase{"BodyChildResized",
                   [](Scene& s) {
                     s.liftPlate->size = {2, 1, 2};
                   },
                   -10, true, 1.5f},
        ChangeCase{"BodyChildLayerChanged",
                   [](Scene& s) { s.liftPlate.object().setLayer(kHidden); }, -10, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sb::physics::test
