// Shared pieces of the core tests: a fresh engine, a component and a subsystem
// that write every call they get into one trace, and comparison helpers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace sb {

inline std::ostream& operator<<(std::ostream& os, Vec3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

namespace core::test {

// Every hook, operation and subsystem call, as "label.hook", in the order made.
std::vector<std::string>& trace();
// The trace without the entries whose hook is one of these.
std::vector<std::string> traceWithout(const std::vector<std::string>& hooks);
// Only the entries whose hook is one of these.
std::vector<std::string> traceOnly(const std::vector<std::string>& hooks);

// Writes each hook it gets into the trace. failIn names a hook (or operation)
// that raises a null reference by reading through an empty object handle.
class Probe : public Component {
  SB_COMPONENT(Probe)

 public:
  Probe() = default;
  explicit Probe(std::string l) : label(std::move(l)) {}

  std::string label = "p";
  std::string failIn;
  int count = 0;
  float speed = 1.5f;
  bool flag = false;
  Vec3 offset{1, 2, 3};
  Color tint;
  Object target;
  Ref<Probe> buddy;
  Array<int> numbers{1, 2};
  Array<Object> points;

  void onCreate() override { note("onCreate"); }
  void onStart() override { note("onStart"); }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void onPhysicsStep() override { note("onPhysicsStep"); }
  void onFrame() override { note("onFrame"); }
  void onLateFrame() override { note("onLateFrame"); }
  void onGui() override { note("onGui"); }

  void ping() { note("ping"); }
  void add(int n) {
    count += n;
    note("add");
  }
  void fail() { note("fail"); }

 private:
  void note(const std::string& hook);
};

// Writes its phases into the trace as "sys.<phase>".
class TraceSubsystem : public Subsystem {
 public:
  const char* name() const override { return "trace"; }
  void beginFrame() override { trace().push_back("sys.beginFrame"); }
  void physicsStep(float) override { trace().push_back("sys.physicsStep"); }
  void animate() override { trace().push_back("sys.animate"); }
  void render() override { trace().push_back("sys.render"); }
  void gui() override { trace().push_back("sys.gui"); }
  void endFrame() override { trace().push_back("sys.endFrame"); }
  void sceneUnloaded() override { trace().push_back("sys.sceneUnloaded"); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // n frames of dt seconds each.
  static void frames(int n = 1, float dt = 0.02f);
  // A new root object with a Probe labelled label.
  static Probe& probe(const std::string& label, Object parent = {});
};

::testing::AssertionResult near(Vec3 a, Vec3 b, float tol = 1e-4f);

}  // namespace core::test
}  // namespace sb
