// The order of one frame's hooks, and which components get them.
#include <functional>
#include <utility>

#include "CoreTestSupport.h"

namespace sb::core::test {
namespace {

using Frame = CoreTest;
using Trace = std::vector<std::string>;

// The whole trace of two frames is compared, so any hook that moves, repeats or goes missing fails
// here. The first frame covers creation, the second an explicit destroy together with a scene
// load.
TEST_F(Frame, HooksRunInFrameOrder) {
  engine::addSubsystem(std::make_shared<TraceSubsystem>());
  scenes::registerScene("harbour", [] { trace().push_back("build.harbour"); });
  Probe& a = probe("a");
  Probe& kept = probe("kept");
  kept.object().keepAcrossLoads();
  postToMainThread([] { trace().push_back("posted"); });
  // A delay of 0 does not run the operation inside this call. It is due in the coming frame, where
  // a.ping lands after every onFrame and before the first onLateFrame.
  a.invoke("ping", 0);

  frames(1);
  // sys.physicsStep appears without a.onPhysicsStep because components are created and started
  // after the frame's physics steps. Each component gets onCreate and onEnable as a pair, while
  // onStart waits until both have been created.
  EXPECT_EQ(trace(),
            (Trace{"sys.beginFrame", "posted",           "sys.physicsStep", "a.onCreate",
                   "a.onEnable",     "kept.onCreate",    "kept.onEnable",   "a.onStart",
                   "kept.onStart",   "a.onFrame",        "kept.onFrame",    "a.ping",
                   "a.onLateFrame",  "kept.onLateFrame", "sys.animate",     "sys.render",
                   "a.onGui",        "kept.onGui",       "sys.gui",         "sys.endFrame"}));

  trace().clear();
  postToMainThread([] { trace().push_back("posted"); });
  Object::destroy(kept.object());  // an explicit destroy goes before the scene load
  // The load takes effect at the end of the frame, so a still gets all its hooks in this one. The
  // new scene is built only after the old objects are destroyed and sys.sceneUnloaded has run.
  // kept would survive the load, so its onDestroy comes from the explicit destroy alone.
  scenes::load("harbour");
  frames(1);
  EXPECT_EQ(trace(),
            (Trace{"sys.beginFrame",   "posted",      "a.onPhysicsStep",   "kept.onPhysicsStep",
                   "sys.physicsStep",  "a.onFrame",   "kept.onFrame",      "a.onLateFrame",
                   "kept.onLateFrame", "sys.animate", "sys.render",        "a.onGui",
                   "kept.onGui",       "sys.gui",     "kept.onDisable",    "kept.onDestroy",
                   "a.onDisable",      "a.onDestroy", "sys.sceneUnloaded", "build.harbour",
                   "sys.endFrame"}));
}

TEST_F(Frame, EveryDuePhysicsStepRunsHooksThenTheSimulation) {
  engine::addSubsystem(std::make_shared<TraceSubsystem>());
  probe("a");
  // Gets creation out of the way: a component receives no onPhysicsStep in the frame that creates
  // it, which would spoil the counts below.
  frames(1);
  trace().clear();
  frames(1, 0.05f);  // 0.05 s: two steps due, 0.01 s carried over
  EXPECT_EQ(traceOnly({"onPhysicsStep", "physicsStep"}),
            (Trace{"a.onPhysicsStep", "sys.physicsStep", "a.onPhysicsStep", "sys.physicsStep"}));
  trace().clear();
  // Two steps used 0.04 s of the 0.05 s, so a step is 0.02 s long. 0.01 carried plus 0.01 new
  // makes exactly one.
  frames(1, 0.01f);  // the carried 0.01 s makes one more
  EXPECT_EQ(traceOnly({"onPhysicsStep", "physicsStep"}),
            (Trace{"a.onPhysicsStep", "sys.physicsStep"}));
}

TEST_F(Frame, ComponentsOfAnInactiveObjectGetNothingUntilItIsActive) {
  Object parent = Object::create("Panel");
  // Switched off before the first frame, so p has not been created yet. Inactivity holds back even
  // onCreate, and three frames leave no trace.
  parent.setActive(false);
  Probe& p = probe("p", parent);
  frames(3);
  EXPECT_TRUE(trace().empty());
  EXPECT_FALSE(p.created());
  parent.setActive(true);
  EXPECT_TRUE(trace().empty()) << "created in the frame, not at once";
  frames(1);
  EXPECT_EQ(traceWithout({"onPhysicsStep"}), (Trace{"p.onCreate", "p.onEnable", "p.onStart",
                                                    "p.onFrame", "p.onLateFrame", "p.onGui"}));
}

TEST_F(Frame, SwitchingAnObjectRunsEnableAndDisableAtOnce) {
  Object root = Object::create("Root");
  Probe& p = probe("p", root);
  frames(1);
  trace().clear();
  // Once a component has been created, a change of activity runs its hook inside the call, without
  // waiting for a frame. It reaches p although p sits on another object, below root.
  root.setActive(false);
  EXPECT_EQ(trace(), Trace{"p.onDisable"});
  frames(2);
  EXPECT_EQ(trace(), Trace{"p.onDisable"}) << "no hooks while the parent is off";
  EXPECT_FALSE(p.isActiveAndEnabled());
  root.setActive(true);
  EXPECT_EQ(trace(), (Trace{"p.onDisable", "p.onEnable"}));
  trace().clear();
  frames(1);
  // Physics steps are left out because their number depends on frame time, not on the switching
  // tested here.
  EXPECT_EQ(traceWithout({"onPhysicsStep"}), (Trace{"p.onFrame", "p.onLateFrame", "p.onGui"}))
      << "created and started only once";
}

TEST_F(Frame, MovingUnderAnInactiveParentDisables) {
  Object off = Object::create("Off");
  off.setActive(false);
  Probe& p = probe("p");
  frames(1);
  trace().clear();
  // Whether p is active in effect depends on its parents, so setParent must run the hooks just as
  // setActive does: onDisable when it goes under off, onEnable when it becomes a root again.
  p.object().setParent(off);
  EXPECT_EQ(trace(), Trace{"p.onDisable"});
  p.object().setParent({});
  EXPECT_EQ(trace(), (Trace{"p.onDisable", "p.onEnable"}));
}

TEST_F(Frame, SwitchingAComponentRunsEnableAndDisableAtOnce) {
  Probe& p = probe("p");
  frames(1);
  trace().clear();
  p.setEnabled(false);
  // Repeated on purpose: setting the state it already has must not run onDisable a second time.
  p.setEnabled(false);
  EXPECT_EQ(trace(), Trace{"p.onDisable"});
  frames(2);
  EXPECT_EQ(trace(), Trace{"p.onDisable"});
  p.setEnabled(true);
  frames(1);
  EXPECT_EQ(traceWithout({"onPhysicsStep"}),
            (Trace{"p.onDisable", "p.onEnable", "p.onFrame", "p.onLateFrame", "p.onGui"}));
}

TEST_F(Frame, DisabledAtCreationIsCreatedButStartsWhenEnabled) {
  Probe& p = probe("p");
  // Disabled before its first frame, on an active object: onCreate still runs, but onEnable and
  // onStart wait for setEnabled(true). An inactive object would hold back onCreate too.
  p.setEnabled(false);
  frames(2);
  EXPECT_EQ(trace(), Trace{"p.onCreate"});
  p.setEnabled(true);
  frames(1);
  // The trace was not cleared, so the single p.onCreate is the one from the earlier frames.
  // Enabling must not create the component again.
  EXPECT_EQ(traceWithout({"onPhysicsStep"}), (Trace{"p.onCreate", "p.onEnable", "p.onStart",
                                                    "p.onFrame", "p.onLateFrame", "p.onGui"}));
}

// Runs code in the render phase, after the frame's creation hooks.
class RenderHook : public Subsystem {
 public:
  explicit RenderHook(std::function<void()> f) : f_(std::move(f)) {}
  const char* name() const override { return "render hook"; }
  void render() override {
    // exchange empties f_ before the old function is called, so the work runs in the first render
    // only and later frames find nothing to call.
    if (f_) std::exchange(f_, nullptr)();
  }

 private:
  std::function<void()> f_;
};

TEST_F(Frame, ComponentAddedBeforeTheCreationStepIsCreatedThatFrame) {
  Probe& a = probe("a");
  frames(1);
  trace().clear();
  // Posted work runs at the start of the frame, ahead of the creation step, so early is created,
  // started and given onFrame in that same frame.
  postToMainThread([&] { a.object().add<Probe>("early"); });
  frames(1);
  EXPECT_EQ(traceOnly({"onCreate", "onStart", "onFrame"}),
            (Trace{"early.onCreate", "early.onStart", "a.onFrame", "early.onFrame"}));
}

TEST_F(Frame, ComponentAddedAfterTheCreationStepIsCreatedNextFrame) {
  Probe& a = probe("a");
  frames(1);
  // Added after the first frame, so that its one call falls in the frame traced next. Render comes
  // after the creation step, which leaves late waiting for the following frame.
  engine::addSubsystem(std::make_shared<RenderHook>([&] { a.object().add<Probe>("late"); }));
  trace().clear();
  frames(1);
  EXPECT_EQ(traceOnly({"onCreate", "onStart"}), Trace{});
  EXPECT_EQ(traceOnly({"onGui"}), Trace{"a.onGui"}) << "not started: no hooks yet";
  trace().clear();
  frames(1);
  EXPECT_EQ(traceWithout({"onPhysicsStep"}),
            (Trace{"late.onCreate", "late.onEnable", "late.onStart", "a.onFrame", "late.onFrame",
                   "a.onLateFrame", "late.onLateFrame", "a.onGui", "late.onGui"}));
}

TEST_F(Frame, DestroyedComponentGetsDisableAndDestroyOnceAtTheEndOfTheFrame) {
  Probe& p = probe("p");
  Probe& other = probe("other");
  frames(1);
  trace().clear();
  // destroy only marks the component. It can still be found through its object until the next
  // frame ends, and its hooks run there.
  p.destroy();
  EXPECT_TRUE(trace().empty());
  EXPECT_TRUE(p.object().get<Probe>()) << "still there until the frame ends";
  frames(1);
  EXPECT_EQ(traceOnly({"onDisable", "onDestroy"}), (Trace{"p.onDisable", "p.onDestroy"}));
  Object o = other.object();
  // A further frame shows that p's hooks do not come again and that the component on the other
  // object carries on.
  trace().clear();
  frames(1);
  EXPECT_TRUE(traceOnly({"onDisable", "onDestroy"}).empty());
  EXPECT_EQ(traceOnly({"onFrame"}), Trace{"other.onFrame"});
  EXPECT_TRUE(o.alive());
}

TEST_F(Frame, NeverCreatedComponentIsDestroyedWithoutHooks) {
  Object off = Object::create("Off");
  // With its object inactive, p never gets onCreate, so destroying it must not run onDisable or
  // onDestroy for something that was never set up.
  off.setActive(false);
  probe("p", off);
  frames(1);
  Object::destroy(off);
  frames(1);
  EXPECT_TRUE(trace().empty());
}

}  // namespace
}  // namespace sb::core::test
