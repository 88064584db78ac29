// Scene objects: identity, activity, the tree, finding, destroying and keeping.
#include <functional>

#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

using Objects = CoreTest;

TEST_F(Objects, NameTagLayerDefaultsAndChanges) {
  Object o = Object::create("Buoy");
  EXPECT_EQ(o.name(), "Buoy");
  EXPECT_EQ(o.tag(), "Untagged");
  EXPECT_EQ(o.layer(), 0);
  EXPECT_TRUE(o.activeSelf());
  EXPECT_EQ(o.transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(Object::create().name(), "Object");
  o.setName("Ring");
  o.setTag("truck");
  o.setLayer(4);
  EXPECT_EQ(o.name(), "Ring");
  EXPECT_TRUE(o.compareTag("truck"));
  EXPECT_FALSE(o.compareTag("Car"));
  EXPECT_EQ(o.layer(), 4);
}

// Each system counts the changes of the objects it watches, and only those.
TEST_F(Objects, WatchedChangesCountPerWatcher) {
  using W = Object::Watcher;
  Object byPhysics = Object::create("Hull"), byRender = Object::create("Mark"),
         both = Object::create("Wheel"), none = Object::create("Cloud");
  byPhysics.watchChanges(W::Physics);
  byRender.watchChanges(W::Render);
  both.watchChanges(W::Physics);
  both.watchChanges(W::Render);
  // One change to one object, with the counters expected to move. Counts are compared before and
  // after each change, so the cases do not depend on the totals left by earlier ones.
  struct Case {
    const char* name;
    Object target;
    std::function<void(Object)> change;
    bool physics, render;  // whether each count moves
  };
  const Object parent = Object::create("Holder");
  // Returns a change that holds its own copy of the position, so that the table can state the
  // target place in one line.
  auto moveTo = [](Vec3 p) { return [p](Object o) { o.transform().setPosition(p); }; };
  const std::vector<Case> cases = {
      {"moved, physics", byPhysics, moveTo({1, 0, 0}), true, false},
      {"turned, render", byRender,
       [](Object o) {
         o.transform().setEulerAngles({0, 90, 0});
       },
       false, true},
      {"scaled, both", both,
       [](Object o) {
         o.transform().setLocalScale({2, 2, 2});
       },
       true, true},
      {"new layer, render", byRender, [](Object o) { o.setLayer(9); }, false, true},
      {"new parent, render", byRender, [&](Object o) { o.setParent(parent); }, false, true},
      {"unwatched", none, moveTo({0, 5, 0}), false, false},
      {"renamed, both", both, [](Object o) { o.setName("Tyre"); }, false, false},
  };
  for (const Case& c : cases) {
    const uint64_t physics = Object::watchedChanges(W::Physics);
    const uint64_t render = Object::watchedChanges(W::Render);
    c.change(c.target);
    EXPECT_EQ(Object::watchedChanges(W::Physics) != physics, c.physics) << c.name;
    EXPECT_EQ(Object::watchedChanges(W::Render) != render, c.render) << c.name;
  }
}

TEST_F(Objects, InstanceNumbersAreUniqueAndStable) {
  Object a = Object::create("A");
  Object b = Object::create("B");
  // Saved before the destroy, since a is no longer alive when the numbers are compared. A reused
  // slot must still give a new number, or an old number would point to the wrong object.
  int ia = a.instanceId();
  EXPECT_NE(ia, b.instanceId());
  Object::destroy(a);
  frames(1);
  Object c = Object::create("C");  // takes a's slot
  EXPECT_NE(c.instanceId(), ia);
  EXPECT_NE(c.instanceId(), b.instanceId());
  EXPECT_EQ(b.instanceId(), b.instanceId());
}

TEST_F(Objects, ActiveInEffectThroughEveryParent) {
  Object root = Object::create("Canvas");
  Object mid = Object::create("Pause", root);
  Object leaf = Object::create("Resume", mid);
  // activeSelf is the object's own switch and stays true. activeInHierarchy also needs every
  // parent up to the root to be on, so one switch at the top turns off mid and leaf.
  root.setActive(false);
  EXPECT_TRUE(leaf.activeSelf());
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_FALSE(mid.activeInHierarchy());
  root.setActive(true);
  mid.setActive(false);
  EXPECT_TRUE(root.activeInHierarchy());
  EXPECT_FALSE(leaf.activeInHierarchy());
  mid.setActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
}

TEST_F(Objects, ParentAndChildrenInOrder) {
  Object car = Object::create("Car");
  Object a = Object::create("WheelA", car);
  Object b = Object::create("WheelB", car);
  EXPECT_EQ(car.childCount(), 2);
  EXPECT_EQ(car.child(0), a);
  EXPECT_EQ(car.child(1), b);
  EXPECT_EQ(a.parent(), car);
  EXPECT_FALSE(car.parent().alive());
  EXPECT_EQ(b.path(), "Car/WheelB");
  // Moving b takes it out of car's children and changes its path at once, without a frame in
  // between.
  b.setParent(a);
  EXPECT_EQ(car.children(), std::vector<Object>{a});
  EXPECT_EQ(b.path(), "Car/WheelA/WheelB");
  // An empty parent makes b a root. It joins the roots after car, which was there first.
  b.setParent({});
  EXPECT_FALSE(b.parent().alive());
  EXPECT_EQ(Object::roots(), (std::vector<Object>{car, b}));
}

TEST_F(Objects, CannotBecomeAChildOfItsOwnDescendant) {
  Object car = Object::create("Car");
  Object wheel = Object::create("Wheel", car);
  LogCapture log;
  car.setParent(wheel);
  // An object counts as its own descendant here, so both calls are refused with the same line and
  // the tree stays as it was. A loop of parents would have no root above it.
  car.setParent(car);
  EXPECT_EQ(log.count("cannot make \"Car\" a child of its own descendant"), 2u);
  EXPECT_FALSE(car.parent().alive());
  EXPECT_EQ(wheel.parent(), car);
}

TEST_F(Objects, FindByNameOrPathAmongActiveObjectsInSceneOrder) {
  Object first = Object::create("Start");
  Object course = Object::create("Course");
  Object second = Object::create("Start", course);
  Object hidden = Object::create("Hidden", course);
  Object inner = Object::create("Flag", hidden);
  hidden.setActive(false);
  // Two objects are called "Start". The plain name gives the one that comes first in the scene,
  // and the path picks out the one below Course.
  EXPECT_EQ(Object::find("Start"), first);
  EXPECT_EQ(Object::find("Course/Start"), second);
  EXPECT_FALSE(Object::find("Hidden").alive());
  // Flag's own switch is on, but its parent is off. find goes by activity in effect, so only the
  // search that includes inactive objects reaches it.
  EXPECT_FALSE(Object::find("Course/Hidden/Flag").alive());
  EXPECT_EQ(Object::findIncludingInactive("Flag"), inner);
  EXPECT_EQ(Object::findIncludingInactive("Course/Hidden/Flag"), inner);
  EXPECT_FALSE(Object::find("Nowhere").alive());
  EXPECT_FALSE(Object::find("Course/Nowhere").alive());
  EXPECT_EQ(course.findChild("Flag"), inner) << "below an object, active or not";
  EXPECT_EQ(course.findChild("Hidden/Flag"), inner);
  EXPECT_EQ(course.transform().find("Start").object(), second);
  // With the first match off, the same name must now find the next active object instead of giving
  // up.
  first.setActive(false);
  EXPECT_EQ(Object::find("Start"), second);
}

TEST_F(Objects, FindByTagOneAndAll) {
  Object ring1 = Object::create("Ring1");
  Object group = Object::create("Rings");
  Object ring2 = Object::create("Ring2", group);
  Object ring3 = Object::create("Ring3", group);
  // The loop copies handles, not objects, so setTag reaches the rings themselves.
  for (Object o : {ring1, ring2, ring3}) o.setTag("truck");
  // Both tag searches pass over inactive objects: findWithTag gives ring2 although ring1 was made
  // first.
  ring1.setActive(false);
  EXPECT_EQ(Object::findWithTag("truck"), ring2);
  EXPECT_EQ(Object::findAllWithTag("truck"), (std::vector<Object>{ring2, ring3}));
  EXPECT_TRUE(Object::findAllWithTag("Car").empty());
  EXPECT_FALSE(Object::findWithTag("Car").alive());
}

TEST_F(Objects, DestroyTakesChildrenAtTheEndOfTheFrame) {
  Object car = Object::create("Car");
  Object wheel = Object::create("Wheel", car);
  Object other = Object::create("Other");
  probe("driver", wheel);
  frames(1);
  trace().clear();
  Object::destroy(car);
  Object::destroy(Object{});  // none: nothing
  EXPECT_TRUE(car.alive());
  EXPECT_TRUE(car.pendingDestroy());
  // Marked objects can still be found until the frame ends, so code running in between may still
  // meet them and has pendingDestroy to tell.
  EXPECT_EQ(Object::find("Car/Wheel"), wheel);
  frames(1);
  EXPECT_FALSE(car.alive());
  EXPECT_FALSE(wheel.alive());
  EXPECT_TRUE(other.alive());
  // Only car was destroyed by name. The component sits on its child, which goes with it and gets
  // its hook once.
  EXPECT_EQ(traceOnly({"onDestroy"}), std::vector<std::string>{"driver.onDestroy"});
  EXPECT_EQ(Object::roots(), std::vector<Object>{other});
}

// Roots destroyed together leave the others in their order, also for a destroy
// hook that looks at the roots half way through, and a reused slot is a new root.
class RootLister : public Component {
  SB_COMPONENT(RootLister)

 public:
  void onDestroy() override { seen = Object::roots(); }
  // Static, because the component no longer exists when the test reads the list.
  static inline std::vector<Object> seen;
};
SB_REFLECT(RootLister) {}

TEST_F(Objects, DestroyingManyRootsKeepsTheRestInOrder) {
  std::vector<Object> made;
  for (const char* n : {"A", "B", "C", "D", "E"}) made.push_back(Object::create(n));
  // The lister goes on D, the second root to be destroyed, so its hook looks at the roots after B
  // has gone and before D has.
  made[3].add<RootLister>();
  frames(1);
  Object::destroy(made[1]);
  Object::destroy(made[3]);
  frames(1);
  EXPECT_EQ(Object::roots(), (std::vector<Object>{made[0], made[2], made[4]}));
  // Seen from inside D's own hook: B is already missing, D is still listed, and the others keep
  // their order.
  EXPECT_EQ(RootLister::seen, (std::vector<Object>{made[0], made[2], made[3], made[4]}));
  // F must come last among the roots, even if it takes a place freed by B or D.
  Object f = Object::create("F");
  EXPECT_EQ(Object::roots(), (std::vector<Object>{made[0], made[2], made[4], f}));
  EXPECT_EQ(Object::find("F"), f);
  EXPECT_FALSE(Object::find("B").alive());
}

TEST_F(Objects, DestroyingAChildLeavesTheParent) {
  Object car = Object::create("Car");
  Object wheel = Object::create("Wheel", car);
  Object::destroy(wheel);
  frames(1);
  EXPECT_TRUE(car.alive());
  EXPECT_EQ(car.childCount(), 0);
}

TEST_F(Objects, DelayedDestroyCountsGameTime) {
  Object skid = Object::create("Skid");
  // The first frame counts 0.25 s. Ten frames at time scale 0 add nothing, and the next 0.25 s
  // reaches 0.5, so skid goes at the end of that very frame.
  Object::destroy(skid, 0.5f);
  frames(1, 0.25f);
  EXPECT_TRUE(skid.alive());
  time::setTimeScale(0);
  frames(10, 0.25f);
  EXPECT_TRUE(skid.alive()) << "frozen time holds it";
  time::setTimeScale(1);
  frames(1, 0.25f);
  EXPECT_FALSE(skid.alive());
}

TEST_F(Objects, KeepingAChildKeepsItsRoot) {
  Object root = Object::create("AdManager");
  Object child = Object::create("Banner", root);
  Object other = Object::create("Other");
  EXPECT_FALSE(child.keptAcrossLoads());
  // Destroying a parent takes its children along, so a child can only outlast a load if its root
  // does. The mark therefore applies to the whole tree, and other trees are not touched.
  child.keepAcrossLoads();
  EXPECT_TRUE(root.keptAcrossLoads());
  EXPECT_TRUE(child.keptAcrossLoads());
  EXPECT_FALSE(other.keptAcrossLoads());
}

TEST_F(Objects, ResetDestroysKeptObjectsAndWhatDestroyHooksMake) {
  Object kept = Object::create("Kept");
  kept.keepAcrossLoads();
  // A component whose destroy hook makes a new object.
  static Object orphan;
  // A class inside a function cannot use that function's ordinary local variables, which is why
  // orphan is static.
  class Spawner : public Probe {
   public:
    void onDestroy() override { orphan = Object::create("Orphan"); }
  };
  kept.add<Spawner>();
  // Needed so that Spawner gets onCreate. A component that was never created is destroyed without
  // hooks, and then no orphan would be made and the test would prove nothing.
  frames(1);
  // Orphan is made while reset is already destroying objects, so a single pass over those present
  // at the start would leave it behind.
  engine::reset();
  EXPECT_FALSE(kept.alive());
  EXPECT_FALSE(orphan.alive());
  EXPECT_TRUE(Object::roots().empty());
  EXPECT_TRUE(allComponents().empty());
}

}  // namespace
}  // namespace sb::core::test
