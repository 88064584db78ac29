// Null-reference and index errors: raised by reads through none handles, empty or
// destroyed references and outside arrays; caught by the engine where they were
// raised, with one log line, and the frame goes on.
#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

using Errors = CoreTest;

// A destroyed object whose slot has since been taken by another.
Object reusedHandle() {
  Object gone = Object::create("Gone");
  Object::destroy(gone);
  // The object goes at the end of the frame. Only then is its slot free for Newcomer, which leaves
  // the old handle pointing at a slot in use by another object.
  engine::frame(0.02f);
  Object::create("Newcomer");
  return gone;
}

// Returns a reference that was valid once, as opposed to one that never pointed at anything. The
// host object lives on; only its component is gone.
Ref<Probe> destroyedRef() {
  Probe& p = Object::create("Host").add<Probe>();
  Ref<Probe> r(p);
  p.destroy();
  engine::frame(0.02f);
  return r;
}

// One row of the table: a read that must raise, and the kind of error expected from it. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct Raise {
  const char* name;
  std::function<void()> read;
  const char* kind;
};

class Raises : public Errors, public ::testing::WithParamInterface<Raise> {};

TEST_P(Raises, ScriptError) {
  try {
    GetParam().read();
    // Reached only if the read returns normally. An exception of another type is not caught here,
    // and GoogleTest reports it as a failure.
    ADD_FAILURE() << "nothing raised";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.kind(), GetParam().kind);
  }
}

constexpr const char* kNull = "null reference";
constexpr const char* kIndex = "index out of range";

// Rows cover handles that were never set, handles whose target has been destroyed, and positions
// outside an array or a list of children. The last group expects the index kind, the others the
// null kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raises,
    ::testing::Values(
        Raise{"EmptyName", [] { (void)Object{}.name(); }, kNull},
        Raise{"EmptyTransform", [] { (void)Object{}.transform().position(); }, kNull},
        Raise{"EmptySetActive", [] { Object{}.setActive(true); }, kNull},
        Raise{"EmptyGet", [] { (void)Object{}.get<Probe>(); }, kNull},
        Raise{"EmptyGetInParent", [] { (void)Object{}.getInParent<Probe>(); }, kNull},
        Raise{"EmptyGetInChildren", [] { (void)Object{}.getInChildren<Probe>(true); }, kNull},
        Raise{"EmptyAdd", [] { Object{}.add<Probe>(); }, kNull},
        Raise{"EmptyInstantiate", [] { Object::instantiate(Object{}); }, kNull},
        Raise{"EmptyTransformHandle",
              [] {
                Transform{}.setPosition({1, 2, 3});
              },
              kNull},
        Raise{"DestroyedObject", [] { (void)reusedHandle().name(); }, kNull},
        Raise{"DestroyedObjectsTransform",
              [] {
                Object o = Object::create("Gone");
                // Taken while the object is alive, so the check has to happen when the handle is
                // used, not when it is obtained.
                Transform t = o.transform();
                Object::destroy(o);
                engine::frame(0.02f);
                (void)t.forward();
              },
              kNull},
        Raise{"EmptyRef",
              [] {
                (void)Ref<Probe> {
                  } -> count;
              },
              kNull},
        Raise{"EmptyRefObject", [] { (void)Ref<Probe>{}.object(); }, kNull},
        Raise{"DestroyedRef", [] { (void)destroyedRef()->count; }, kNull},
        Raise{"InstanceNeverSet",
              [] {
                (void)Instance<Probe> {
                  } -> count;
              },
              kNull},
        Raise{"ArrayPastTheEnd",
              [] {
                (void)Array<int>{1, 2}[2];
              },
              kIndex},
        Raise{"ArrayNegative",
              [] {
                (void)Array<int>{1, 2}[-1];
              },
              kIndex},
        Raise{"EmptyArray", [] { (void)Array<Object>{}[0]; }, kIndex},
        Raise{"ChildOutside", [] { (void)Object::create("Lonely").child(0); }, kIndex}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Errors, StaleHandleStaysRejectedAfterItsSlotIsReused) {
  Object gone = Object::create("Gone");
  Object::destroy(gone);
  frames(1);
  Object fresh = Object::create("Fresh");
  // Without reuse the checks below would prove little, so the test stops here if the index
  // differs. With equal indexes, something else in the id has to tell the two objects apart.
  ASSERT_EQ(fresh.id().index, gone.id().index) << "the slot is reused";
  EXPECT_FALSE(gone.alive());
  EXPECT_FALSE(gone == fresh);
  // The write must raise and not land on the new object in the same slot; the next line confirms
  // that its name is unchanged.
  EXPECT_THROW(gone.setName("Hijack"), NullReferenceError);
  EXPECT_EQ(fresh.name(), "Fresh");
}

// Each hook failing: one line naming the error, the component and the hook; the
// rest of the frame, and the same component's other hooks, go on.
struct HookCase {
  // Used twice: as the probe's failIn and as the hook name expected in the log line.
  const char* hook;
  std::vector<std::string> after;  // hooks the failing component still gets afterwards
};

class FailingHook : public Errors, public ::testing::WithParamInterface<HookCase> {};

TEST_P(FailingHook, IsCaughtThereAndTheFrameGoesOn) {
  Probe& bad = probe("bad");
  bad.failIn = GetParam().hook;
  // A second, healthy component, to show that one failure does not keep the others from their
  // hooks.
  probe("good");
  LogCapture log;
  frames(2);
  // Brings on onDisable and onDestroy, which the cases for those two hooks need. The frame after
  // it still runs the object's other hooks before it goes.
  Object::destroy(bad.object());
  frames(1);
  std::string line = std::string("error: null reference in Probe.") + GetParam().hook +
                     ": object reference is empty";
  // At least one and not exactly one, since onCreate fails once but onFrame fails in each of the
  // three frames.
  EXPECT_GE(log.count(line), 1u);
  // Equal counts mean that each error line is the expected one, so the failure set off no further
  // errors.
  EXPECT_EQ(log.count("error:"), log.count(line)) << "nothing else failed";
  for (const auto& h : GetParam().after) {
    auto seen = traceOnly({h});
    EXPECT_NE(std::find(seen.begin(), seen.end(), "bad." + h), seen.end()) << h;
  }
  // Two probes over three frames make 6. This holds even where onFrame is the failing hook,
  // because the probe writes its entry before it raises.
  EXPECT_EQ(traceOnly({"onFrame"}).size(), 6u) << "both, every frame (bad runs out its last)";
}

// A failed hook does not disable the component: even after a failed onCreate it is enabled,
// started and run. The list for onDestroy is empty because it is the last hook a component gets.
INSTANTIATE_TEST_SUITE_P(
    Hooks, FailingHook,
    ::testing::Values(HookCase{"onCreate", {"onEnable", "onStart", "onFrame", "onDestroy"}},
                      HookCase{"onEnable", {"onStart", "onFrame"}},
                      HookCase{"onStart", {"onFrame", "onLateFrame"}},
                      HookCase{"onPhysicsStep", {"onFrame"}},
                      HookCase{"onFrame", {"onLateFrame", "onGui"}},
                      HookCase{"onLateFrame", {"onGui"}}, HookCase{"onGui", {"onFrame"}},
                      HookCase{"onDisable", {"onDestroy"}}, HookCase{"onDestroy", {}}),
    [](const auto& info) { return std::string(info.param.hook); });

TEST_F(Errors, FailingFrameHookFailsEveryFrameWithOneLineEach) {
  probe("bad").failIn = "onFrame";
  LogCapture log;
  frames(3);
  EXPECT_EQ(log.count("error: null reference in Probe.onFrame"), 3u);
  // The total matches too, so there is no extra line, and the component is not switched off after
  // repeated failures.
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(Errors, ButtonHandlerErrorIsCaughtInTheCall) {
  Probe& p = probe("p");
  p.failIn = "fail";
  LogCapture log;
  // The error does not reach the caller: call() logs it and returns false, so code that triggers
  // an operation by name needs no handler of its own.
  EXPECT_FALSE(p.call("fail"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "error: null reference in Probe.fail: object reference is empty"});
  EXPECT_TRUE(p.call("ping")) << "the next call runs normally";
}

TEST_F(Errors, TimedInvokeErrorIsCaughtAndTheNextInvokeRuns) {
  Probe& p = probe("p");
  p.failIn = "fail";
  // Both calls fall due in the same frame, as a default frame lasts 0.02 s. The failing one is
  // asked for first, so ping runs only if the error is caught around each call and not around the
  // whole batch.
  p.invoke("fail", 0.02f);
  p.invoke("ping", 0.02f);
  LogCapture log;
  frames(1);
  EXPECT_EQ(traceOnly({"fail", "ping"}), (std::vector<std::string>{"p.fail", "p.ping"}));
  EXPECT_EQ(log.count("error: null reference in Probe.fail"), 1u);
}

TEST_F(Errors, OtherExceptionsAreCaughtToo) {
  // Supplies the sys.endFrame entry that shows the frame ran through to its end.
  engine::addSubsystem(std::make_shared<TraceSubsystem>());
  Probe& p = probe("p");
  LogCapture log;
  // Not a ScriptError but a plain standard exception. It is logged with its what() text after the
  // name of the place where it was caught.
  postToMainThread([] { throw std::runtime_error("socket closed"); });
  p.invoke("ping", 0);
  frames(1);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"error: posted work: socket closed"});
  EXPECT_EQ(traceOnly({"ping", "endFrame"}), (std::vector<std::string>{"p.ping", "sys.endFrame"}));
}

// Instance and Ref differ after destruction: a Ref turns false, while an Instance goes on giving
// access to the component's own fields. Whatever needs the object behind it raises a null
// reference.
TEST_F(Errors, InstanceKeepsFieldsReadableButNotTheObject) {
  Instance<Probe> current;
  EXPECT_TRUE(current.empty());
  Probe& p = probe("p");
  p.count = 7;
  current.set(p);
  EXPECT_TRUE(current.alive());
  EXPECT_EQ(current->object(), p.object());
  Object::destroy(p.object());
  frames(1);
  EXPECT_FALSE(current.alive());
  // Empty means never set, which is not the same as no longer alive. Code that wants a usable
  // component must ask alive().
  EXPECT_FALSE(current.empty());
  EXPECT_EQ(current->count, 7);
  EXPECT_EQ(current->label, "p");
  EXPECT_THROW((void)current->object(), NullReferenceError);
  EXPECT_THROW((void)current->transform(), NullReferenceError);
  EXPECT_THROW(current->setEnabled(true), NullReferenceError);
}

TEST_F(Errors, RefTurnsFalseWhenItsComponentGoes) {
  Probe& p = probe("p");
  Ref<Probe> r(p);
  EXPECT_TRUE(r);
  EXPECT_EQ(r->label, "p");
  p.destroy();
  EXPECT_TRUE(r) << "until the end of the frame";
  // After this frame the component no longer exists, so only r may be used from here on and not p.
  frames(1);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.lock(), nullptr);
  EXPECT_TRUE(r == Ref<Probe>{}) << "a destroyed reference compares equal to none";
}

}  // namespace
}  // namespace sb::core::test
