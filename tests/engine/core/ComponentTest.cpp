// Components on objects: adding, finding, removing, switching, and copies of
// object trees with their references pointed into the copy.
#include <functional>
#include <string>

#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

using Components = CoreTest;

// A second component type without fields, there to show that searches by type leave out what does
// not match.
class Other : public Component {
  SB_COMPONENT(Other)
};
SB_REFLECT(Other) {}

TEST_F(Components, AddAndGetByType) {
  Object o = Object::create("Car");
  EXPECT_FALSE(o.get<Probe>());
  Probe& a = o.add<Probe>("a");
  Probe& b = o.add<Probe>("b");
  o.add<Other>();
  // get() gives a reference, not the component itself; locking it and comparing addresses proves
  // that it is this very instance and not one with equal values.
  EXPECT_EQ(o.get<Probe>().lock().get(), &a) << "the first added";
  auto all = o.getAll<Probe>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].lock().get(), &b);
  // Two probes and one Other: the transform is not counted among the components.
  EXPECT_EQ(o.components().size(), 3u);
  // A search by base class matches derived components too.
  EXPECT_TRUE(o.get<Component>());
  EXPECT_EQ(a.object(), o);
  EXPECT_EQ(a.transform(), o.transform());
}

// The tree is Car with the children Body and Spare, and Wheel under Body. Body has no probe of its
// own, so a search from it has to go up to Car or down to Wheel. Spare is inactive.
TEST_F(Components, GetInParentsAndChildren) {
  Object car = Object::create("Car");
  Object body = Object::create("Body", car);
  Object wheel = Object::create("Wheel", body);
  Object spare = Object::create("Spare", car);
  Probe& top = car.add<Probe>("top");
  Probe& low = wheel.add<Probe>("low");
  Probe& hidden = spare.add<Probe>("hidden");
  spare.setActive(false);

  EXPECT_EQ(wheel.getInParent<Probe>().lock().get(), &low) << "itself first";
  EXPECT_EQ(body.getInParent<Probe>().lock().get(), &top);
  EXPECT_FALSE(body.getInParent<Other>());
  EXPECT_EQ(car.getInChildren<Probe>().lock().get(), &top);
  EXPECT_EQ(body.getInChildren<Probe>().lock().get(), &low);
  // The object the search starts from is skipped as well when it is inactive, not just those below
  // it. Passing true includes them.
  EXPECT_FALSE(spare.getInChildren<Probe>()) << "inactive objects are skipped";
  EXPECT_EQ(spare.getInChildren<Probe>(true).lock().get(), &hidden);
  EXPECT_EQ(car.getAllInChildren<Probe>().size(), 2u);
  EXPECT_EQ(car.getAllInChildren<Probe>(true).size(), 3u);
}

TEST_F(Components, RemoveAtTheEndOfTheFrame) {
  Object o = Object::create("Car");
  Ref<Probe> a = o.add<Probe>("a");
  Probe& b = o.add<Probe>("b");
  // Lets both probes be created first, so that the removal below concerns a component already in
  // play.
  frames(1);
  a->destroy();
  // destroy() only marks the component. Until the frame ends, searches still find it and
  // references to it still hold.
  EXPECT_EQ(o.getAll<Probe>().size(), 2u);
  EXPECT_TRUE(a) << "still there until the end of the frame";
  frames(1);
  // The component is gone: only a non-owning reference can tell.
  EXPECT_FALSE(a);
  EXPECT_TRUE(a.weak().expired()) << "nothing holds it any more";
  EXPECT_EQ(o.get<Probe>().lock().get(), &b);
  EXPECT_EQ(o.components().size(), 1u);
  EXPECT_TRUE(o.alive()) << "the object stays";
}

// A component on an inactive object waits to be created while others come and are
// created beside it; whatever lets its object into the active hierarchy creates
// it on the next frame.
TEST_F(Components, AWaitingOneIsCreatedWhenItsObjectComesIntoPlay) {
  // setUp takes the waiter out of the active hierarchy and release lets it back in. Both get all
  // three objects, so that every case fits the same loop.
  struct Case {
    const char* name;
    std::function<void(Object waiter, Object offParent, Object onParent)> setUp, release;
  };
  const std::vector<Case> cases = {
      {"switched on", [](Object w, Object, Object) { w.setActive(false); },
       [](Object w, Object, Object) { w.setActive(true); }},
      {"its parent switched on", [](Object w, Object off, Object) { w.setParent(off); },
       [](Object, Object off, Object) { off.setActive(true); }},
      {"moved to an active parent", [](Object w, Object off, Object) { w.setParent(off); },
       [](Object w, Object, Object on) { w.setParent(on); }},
  };
  for (const Case& c : cases) {
    // The cases share one test, so each must start from an empty scene and trace, or objects of
    // the case before would add their own onCreate entries.
    engine::reset();
    trace().clear();
    Object off = Object::create("Off"), on = Object::create("On");
    off.setActive(false);
    Object waiter = Object::create("Waiter");
    c.setUp(waiter, off, on);
    // Added once its object is already out of play, so no frame has had the chance to create it.
    waiter.add<Probe>("waiter");
    for (int i = 0; i < 3; ++i) {  // others come, one a frame, and are created
      Object::create("Mark").add<Probe>("mark" + std::to_string(i));
      frames(1);
    }
    // Three frames have created the marks, and the waiter has been neither created early nor, as
    // the second half shows, forgotten.
    EXPECT_EQ(traceOnly({"onCreate"}),
              (std::vector<std::string>{"mark0.onCreate", "mark1.onCreate", "mark2.onCreate"}))
        << c.name;
    trace().clear();
    c.release(waiter, off, on);
    // Made after the release, so that one frame has both to create. The waiter must come first and
    // not queue up behind newer components.
    Object::create("Late").add<Probe>("late");
    frames(1);
    EXPECT_EQ(traceOnly({"onCreate"}),
              (std::vector<std::string>{"waiter.onCreate", "late.onCreate"}))
        << c.name;
  }
}

TEST_F(Components, EnableAndDisable) {
  Probe& p = probe("p");
  EXPECT_FALSE(p.isActiveAndEnabled()) << "not created yet";
  frames(1);
  EXPECT_TRUE(p.isActiveAndEnabled());
  EXPECT_TRUE(p.started());
  p.setEnabled(false);
  EXPECT_FALSE(p.enabled());
  EXPECT_FALSE(p.isActiveAndEnabled());
  // Clears the onDisable entry that the switch itself wrote; what is tested is that a frame then
  // calls no hook at all.
  trace().clear();
  frames(1);
  EXPECT_TRUE(trace().empty());
  p.setEnabled(true);
  // Enabling takes effect in the call, without waiting for a frame.
  EXPECT_TRUE(p.isActiveAndEnabled());
}

TEST_F(Components, FindAllAndFirstAcrossTheScene) {
  Probe& a = probe("a");
  Probe& b = probe("b");
  probe("c").object().setActive(false);
  Object::create("Empty").add<Other>();
  // No frame has run yet, so components are found even before their onCreate.
  auto all = findAll<Probe>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].lock().get(), &a);
  EXPECT_EQ(all[1].lock().get(), &b);
  EXPECT_EQ(findAll<Probe>(true).size(), 3u);
  EXPECT_EQ(findFirst<Probe>().lock().get(), &a);
  // Three probes and one Other. Unlike findAll without an argument, this also counts the component
  // on the inactive object.
  EXPECT_EQ(allComponents().size(), 4u);
}

// Builds a template whose references cover each case a copy must handle: to an object or component
// inside the tree, to the root itself, and to an object outside. Root and wheel also point at each
// other, so a reference may lead to something earlier or later in the tree.
class Copies : public CoreTest {
 protected:
  void SetUp() override {
    // The base SetUp resets the engine, so it has to run before any object is made.
    CoreTest::SetUp();
    outside = Object::create("Finish");
    templ = Object::create("CarTemplate");
    templ.setTag("Car");
    templ.setLayer(3);
    templ.transform().setPosition({1, 2, 3});
    wheel = Object::create("Wheel", templ);
    wheel.transform().setLocalPosition({0, -1, 2});
    Object::create("Light", wheel).setActive(false);
    Probe& w1 = wheel.add<Probe>("w1");
    Probe& w2 = wheel.add<Probe>("w2");
    w2.setEnabled(false);
    Probe& root = templ.add<Probe>("root");
    root.count = 5;
    root.target = wheel;
    root.buddy = w2;
    // In this order: inside the tree, outside it, and the root of the tree.
    root.points = {wheel, outside, templ};
    w1.target = outside;
    w1.buddy = root;
  }
  Object outside, templ, wheel;
};

TEST_F(Copies, CopyTheTreeWithComponentsAndValues) {
  Object copy = Object::instantiate(templ);
  ASSERT_TRUE(copy.alive());
  EXPECT_FALSE(copy == templ);
  EXPECT_EQ(copy.name(), "CarTemplate");
  EXPECT_EQ(copy.tag(), "Car");
  EXPECT_EQ(copy.layer(), 3);
  EXPECT_TRUE(near(copy.transform().position(), {1, 2, 3}));
  EXPECT_FALSE(copy.parent().alive()) << "a new root";
  Object cw = copy.findChild("Wheel");
  ASSERT_TRUE(cw.alive());
  EXPECT_FALSE(cw == wheel);
  EXPECT_TRUE(near(cw.transform().localPosition(), {0, -1, 2}));
  EXPECT_FALSE(copy.findChild("Wheel/Light").activeSelf());
  auto probes = cw.getAll<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_TRUE(probes[0]->enabled());
  EXPECT_FALSE(probes[1]->enabled()) << "the enabled flag is copied";
  EXPECT_EQ(copy.get<Probe>()->count, 5);
  EXPECT_NE(copy.instanceId(), templ.instanceId());
}

TEST_F(Copies, ReferencesIntoTheTreePointAtTheCopy) {
  Object copy = Object::instantiate(templ);
  Object cw = copy.findChild("Wheel");
  Probe& root = *copy.get<Probe>();
  auto wheels = cw.getAll<Probe>();
  EXPECT_EQ(root.target, cw);
  // Wheel has two probes, so type alone does not settle which is meant; the copy must point at the
  // one in the same position.
  EXPECT_EQ(root.buddy.lock(), wheels[1].lock()) << "the second probe, as in the template";
  EXPECT_EQ(root.points[0], cw);
  EXPECT_EQ(root.points[1], outside) << "outside the tree: unchanged";
  EXPECT_EQ(root.points[2], copy);
  EXPECT_EQ(wheels[0]->target, outside);
  EXPECT_EQ(wheels[0]->buddy.lock().get(), &root);
  // Copying must redirect the references in the copy only, and leave those of the template as they
  // were.
  Probe& original = *templ.get<Probe>();
  EXPECT_EQ(original.target, wheel) << "the template is untouched";
  EXPECT_EQ(original.buddy.lock(), wheel.getAll<Probe>()[1].lock());
}

TEST_F(Copies, CopyUnderAParentAndCreatedLikeAnyNewComponent) {
  Object garage = Object::create("Garage");
  // Creates the template's own probes now. They carry the same labels as the copy's, so their
  // entries must be out of the trace before the copy is made.
  frames(1);
  trace().clear();
  Object copy = Object::instantiate(templ, garage);
  // The copy is in the hierarchy at once, while its onCreate hooks wait for the next frame.
  EXPECT_EQ(copy.parent(), garage);
  EXPECT_TRUE(traceOnly({"onCreate"}).empty());
  frames(1);
  EXPECT_EQ(traceOnly({"onCreate"}),
            (std::vector<std::string>{"root.onCreate", "w1.onCreate", "w2.onCreate"}))
      << "in scene order";
  // w2 is disabled: it gets its onCreate but no onStart.
  EXPECT_EQ(traceOnly({"onStart"}), (std::vector<std::string>{"root.onStart", "w1.onStart"}))
      << "not the disabled one";
}

}  // namespace
}  // namespace sb::core::test
