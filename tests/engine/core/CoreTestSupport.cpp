/*
 * Records what the engine calls and gives each core test a clean start. Probe hooks and operations
 * append "label.hook" entries to one shared trace, which tests read whole or filtered by hook
 * name. The fixture resets the engine and empties that trace before and after each test, so no
 * entry leaks into the next.
 */
#include "CoreTestSupport.h"

#include <algorithm>

namespace sb::core::test {
namespace {

std::string hookOf(const std::string& entry) {
  // The label ends at the first dot, so labels must not contain one. Without a dot, find() gives
  // npos, npos + 1 wraps to 0 and the whole entry is returned.
  return entry.substr(entry.find('.') + 1);
}

bool listed(const std::vector<std::string>& hooks, const std::string& entry) {
  return std::find(hooks.begin(), hooks.end(), hookOf(entry)) != hooks.end();
}

}  // namespace

std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

std::vector<std::string> traceWithout(const std::vector<std::string>& hooks) {
  std::vector<std::string> out;
  for (const auto& e : trace())
    if (!listed(hooks, e)) out.push_back(e);
  return out;
}

std::vector<std::string> traceOnly(const std::vector<std::string>& hooks) {
  std::vector<std::string> out;
  for (const auto& e : trace())
    if (listed(hooks, e)) out.push_back(e);
  return out;
}

SB_REFLECT(Probe) {
  r.field("label", &Probe::label);
  r.field("count", &Probe::count);
  r.field("speed", &Probe::speed);
  r.field("flag", &Probe::flag);
  r.field("offset", &Probe::offset);
  r.field("tint", &Probe::tint);
  r.field("target", &Probe::target);
  r.field("buddy", &Probe::buddy);
  r.field("numbers", &Probe::numbers);
  r.field("points", &Probe::points);
  r.op("ping", &Probe::ping);
  r.op("add", &Probe::add);
  r.op("fail", &Probe::fail);
}

void Probe::note(const std::string& hook) {
  trace().push_back(label + "." + hook);
  // The entry is written before the error is raised, so a failing hook still shows in the trace.
  if (hook == failIn) (void)Object{}.name();
}

void CoreTest::SetUp() {
  engine::reset();
  setLogToStderr(false);
  trace().clear();
}

void CoreTest::TearDown() {
  // Reset comes before the clear, so that entries written by hooks during the reset are dropped
  // too.
  engine::reset();
  trace().clear();
  setLogToStderr(true);
}

void CoreTest::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine::frame(dt);
}

Probe& CoreTest::probe(const std::string& label, Object parent) {
  return Object::create(label, parent).add<Probe>(label);
}

::testing::AssertionResult near(Vec3 a, Vec3 b, float tol) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b;
}

}  // namespace sb::core::test
