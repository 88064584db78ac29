// What a component owns goes with it: onRelease runs once for every component that
// leaves the world, whether its object ever became active or not, and after
// onDestroy when it did.
#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

using Trace = std::vector<std::string>;

// Counts what it owns as a stand-in for a mesh: taken when it is made, given back
// in onRelease.
int& held() {
  static int n = 0;
  return n;
}

class Owner : public Component {
  SB_COMPONENT(Owner)
 public:
  Owner() = default;
  explicit Owner(std::string l) : label(std::move(l)) { ++held(); }
  Owner(const Owner& o) : Component(o), label(o.label + " copy") { ++held(); }
  std::string label;
  void onCreate() override { trace().push_back(label + ".onCreate"); }
  void onDestroy() override { trace().push_back(label + ".onDestroy"); }
  void onRelease() override {
    trace().push_back(label + ".onRelease");
    --held();
  }
};
SB_REFLECT(Owner) {}

class Release : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    held() = 0;
  }
};

struct Case {
  const char* name;
  bool active;  // the object came into play before it went
  std::function<void(Object o)> end;
  Trace want;
};

TEST_F(Release, EverythingOwnedGoesWhetherTheObjectEverBecameActiveOrNot) {
  const std::vector<Case> cases = {
      {"destroyed, never active", false, [](Object o) { Object::destroy(o); }, {"o.onRelease"}},
      {"destroyed, active",
       true,
       [](Object o) { Object::destroy(o); },
       {"o.onCreate", "o.onDestroy", "o.onRelease"}},
      {"its parent destroyed, never active",
       false,
       [](Object o) { Object::destroy(o.parent()); },
       {"o.onRelease"}},
      {"the component alone removed, never active",
       false,
       [](Object o) { o.get<Owner>()->destroy(); },
       {"o.onRelease"}},
      {"a delayed destroy, never active",
       false,
       [](Object o) { Object::destroy(o, 0.01f); },
       {"o.onRelease"}},
      {"a scene load, never active", false, [](Object) { scenes::load("next"); }, {"o.onRelease"}},
      {"the engine reset, never active", false, [](Object) { engine::reset(); }, {"o.onRelease"}},
  };
  scenes::registerScene("next", [] {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::reset();
    trace().clear();
    Object parent = Object::create("Car");
    Object o = Object::create("Gauge", parent);
    o.add<Owner>("o");
    parent.setActive(c.active);
    frames(1);
    EXPECT_EQ(held(), 1);
    c.end(o);
    frames(2);
    EXPECT_EQ(trace(), c.want);
    EXPECT_EQ(held(), 0) << "released once, and only once";
  }
}

// An inactive tree copied and the copy destroyed: the copy's own things go too, and
// the original keeps its own.
TEST_F(Release, ACopyOfAnInactiveTreeReleasesItsOwnCopies) {
  Object car = Object::create("Car");
  Object::create("Gauge", car).add<Owner>("g");
  car.setActive(false);
  Object copy = Object::instantiate(car);
  EXPECT_EQ(held(), 2);
  Object::destroy(copy);
  frames(1);
  EXPECT_EQ(trace(), (Trace{"g copy.onRelease"}));
  EXPECT_EQ(held(), 1);
  EXPECT_TRUE(car.findChild("Gauge").get<Owner>());
}

// A release hook that throws is reported like any hook, and the rest still go.
class Thrower : public Component {
  SB_COMPONENT(Thrower)
 public:
  void onRelease() override { (void)Object{}.name(); }
};
SB_REFLECT(Thrower) {}

TEST_F(Release, AReleaseThatThrowsIsLoggedAndTheOthersStillGo) {
  LogCapture log;
  Object o = Object::create("Car");
  o.add<Thrower>();
  o.add<Owner>("o");
  o.setActive(false);
  Object::destroy(o);
  frames(1);
  EXPECT_EQ(held(), 0);
  EXPECT_TRUE(log.contains("error: null reference in Thrower.onRelease"))
      << ::testing::PrintToString(log.lines());
}

}  // namespace
}  // namespace sb::core::test
