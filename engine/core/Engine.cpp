#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sb {
namespace {

struct TimeState {
  float dt = 0, unscaledDt = 0, fixedDt = 0.02f, scale = 1;
  bool foreground = true;
  double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
  uint64_t frames = 0;
  bool inPhysics = false;
};

struct SceneState {
  std::map<std::string, scenes::Builder> builders;
  std::vector<std::string> buildList;
  std::string active;
  std::optional<std::string> pending;
  uint64_t loads = 0, loadFrame = 0;
};

struct EngineState {
  TimeState t;
  SceneState s;
  std::vector<std::shared_ptr<Subsystem>> subsystems;
  std::mutex queueMutex;
  std::vector<std::function<void()>> queue;
  int maxSteps = 8;
  bool quit = false;
  bool headless = true;
  std::atomic<bool> closing{false};
  std::mt19937_64 rng{1};
};

EngineState& st() {
  static EngineState s;
  return s;
}

// Sorts a copy, so a subsystem may add or remove others while a phase runs, and the shared
// pointers keep a removed one alive until the walk ends. Subsystems of equal order keep the order
// they were added in.
std::vector<std::shared_ptr<Subsystem>> sortedSubsystems() {
  auto v = st().subsystems;
  std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a->order() < b->order(); });
  return v;
}

// Calls fn on each subsystem in order; one that throws gets a log line, the rest still run.
template <class Fn>
void forEachSubsystem(Fn&& fn) {
  for (auto& s : sortedSubsystems()) {
    try {
      fn(*s);
    } catch (const std::exception& e) {
      logError(std::string("error: ") + s->name() + ": " + e.what());
    }
  }
}

void runSubsystems(void (Subsystem::*fn)()) {
  forEachSubsystem([fn](Subsystem& s) { (s.*fn)(); });
}

// Callers check the name first, since builders[name] would add an empty entry for an unknown one.
// active is set before the builder runs, so the builder sees the new name. If it throws, the scene
// stays active and counted, with whatever was built so far.
void build(const std::string& name) {
  SceneState& s = st().s;
  World::get().destroyAll(false);
  for (auto& sub : sortedSubsystems()) sub->sceneUnloaded();
  s.active = name;
  s.loads++;
  s.loadFrame = st().t.frames;
  try {
    s.builders[name]();
  } catch (const std::exception& e) {
    logError("error: building scene \"" + name + "\": " + e.what());
  }
}

bool checkScene(const std::string& name) {
  if (!st().s.builders.count(name)) {
    logError("scene \"" + name + "\" is not in the build list");
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::shared_ptr<Subsystem>>& subsystemList() {
  return st().subsystems;
}

std::vector<std::shared_ptr<Component>> allComponents() {
  return World::get().components();
}
uint64_t componentsEpoch() {
  return World::get().componentsEpoch();
}

uint64_t hierarchyVersion() {
  return World::get().hierarchyVersion();
}

size_t componentsAfter(uint64_t order) {
  return World::get().firstAfter(order);
}

const std::vector<std::shared_ptr<Component>>& componentsView() {
  return World::get().components();
}

namespace time {
float deltaTime() {
  return st().t.inPhysics ? st().t.fixedDt * (st().t.scale > 0) : st().t.dt;
}
float unscaledDeltaTime() {
  return st().t.unscaledDt;
}
float fixedDeltaTime() {
  return st().t.fixedDt;
}
void setFixedDeltaTime(float dt) {
  if (dt > 0) st().t.fixedDt = dt;
}
float time() {
  return static_cast<float>(st().t.time);
}
float unscaledTime() {
  return static_cast<float>(st().t.unscaledTime);
}
float fixedTime() {
  return static_cast<float>(st().t.fixedTime);
}
uint64_t frameCount() {
  return st().t.frames;
}
float timeScale() {
  return st().t.scale;
}
void setTimeScale(float s) {
  st().t.scale = std::max(0.0f, s);
}
bool inPhysicsStep() {
  return st().t.inPhysics;
}
void setForeground(bool inForeground) {
  st().t.foreground = inForeground;
}
bool inForeground() {
  return st().t.foreground;
}
}  // namespace time

namespace scenes {
void registerScene(const std::string& name, Builder b) {
  st().s.builders[name] = std::move(b);
}
bool isRegistered(const std::string& name) {
  return st().s.builders.count(name) > 0;
}
std::vector<std::string> registeredNames() {
  std::vector<std::string> names;
  for (const auto& [name, build] : st().s.builders) names.push_back(name);
  return names;
}
void setBuildList(std::vector<std::string> names) {
  st().s.buildList = std::move(names);
}
const std::vector<std::string>& buildList() {
  return st().s.buildList;
}
bool load(const std::string& name) {
  if (!checkScene(name)) return false;
  st().s.pending = name;
  return true;
}
bool load(int index) {
  auto& bl = st().s.buildList;
  if (index < 0 || static_cast<size_t>(index) >= bl.size()) {
    logError("scene build index " + std::to_string(index) + " is not in the build list");
    return false;
  }
  return load(bl[static_cast<size_t>(index)]);
}
bool loadNow(const std::string& name) {
  if (!checkScene(name)) return false;
  // Drops a load asked for earlier, which would otherwise replace this scene at the end of the
  // frame.
  st().s.pending.reset();
  build(name);
  return true;
}
const std::string& activeName() {
  return st().s.active;
}
int activeIndex() {
  auto& bl = st().s.buildList;
  auto it = std::find(bl.begin(), bl.end(), st().s.active);
  return it == bl.end() ? -1 : static_cast<int>(it - bl.begin());
}
bool loadPending() {
  return st().s.pending.has_value();
}
uint64_t loadCount() {
  return st().s.loads;
}
uint64_t loadFrame() {
  return st().s.loadFrame;
}
}  // namespace scenes

void postToMainThread(std::function<void()> fn) {
  std::lock_guard lock(st().queueMutex);
  st().queue.push_back(std::move(fn));
}

namespace random {
void seed(uint64_t s) {
  st().rng.seed(s);
}
float value() {
  // 24 random bits give every float in [0, 1] with even spacing.
  return static_cast<float>(st().rng() >> 40) / static_cast<float>((1u << 24) - 1);
}
float range(float lo, float hi) {
  return lo + (hi - lo) * value();
}
int range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The subtraction is done in 64 bits because hi - lo can overflow an int: from -2147483648 to
  // 2147483647 the span is 4294967295. For range(2, 5) the span is 3, so the result is 2, 3 or 4.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(st().rng() % span));
}
Vec3 insideUnitSphere() {
  // Draws points in the enclosing cube and rejects those outside the sphere, which keeps the
  // spread even; the number of draws therefore varies.
  for (;;) {
    Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
    if (p.sqrLength() <= 1.0f) return p;
  }
}
Vec3 onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    if (p.sqrLength() > 1e-4f) return p.normalized();
  }
}
}  // namespace random

namespace engine {

void frame(float dt) {
  EngineState& e = st();
  TimeState& t = e.t;
  World& w = World::get();
  dt = std::max(0.0f, dt);
  t.frames++;
  t.unscaledDt = dt;
  t.unscaledTime += dt;
  // Out of the foreground (covered by an advert) game time stands still.
  t.dt = t.foreground ? dt * t.scale : 0;
  t.time += t.dt;
  // Invokes and delayed destroys asked for anywhere in this frame count from now.
  w.setNow(t.time);

  runSubsystems(&Subsystem::beginFrame);

  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(e.queueMutex);
    posted.swap(e.queue);
  }
  for (auto& fn : posted) {
    try {
      fn();
    } catch (const std::exception& ex) {
      logError(std::string("error: posted work: ") + ex.what());
    } catch (...) {
      logError("error: posted work: an unknown exception");
    }
  }

  t.accumulator += static_cast<double>(t.dt);
  int steps = 0;
  while (t.accumulator + 1e-7 >= t.fixedDt && t.scale > 0) {
    if (steps == e.maxSteps) {
      t.accumulator = 0;  // drop the excess: a slow frame slows the game down
      break;
    }
    t.accumulator -= t.fixedDt;
    ++steps;
    t.fixedTime += t.fixedDt;
    t.inPhysics = true;
    w.forEachLive("onPhysicsStep", &Component::onPhysicsStep, Component::kIdlePhysicsStep);
    forEachSubsystem([&t](Subsystem& s) { s.physicsStep(t.fixedDt); });
    t.inPhysics = false;
  }

  w.runCreates();
  w.runStarts();
  w.forEachLive("onFrame", &Component::onFrame, Component::kIdleFrame);
  w.runInvokes(t.time);
  w.forEachLive("onLateFrame", &Component::onLateFrame, Component::kIdleLateFrame);
  // Objects switched on since the creation hooks (a car and its camera that a
  // level controller turns on at start-up) are created before the frame is
  // drawn, so the first frame of a scene is not drawn without its camera.
  w.runCreates();
  runSubsystems(&Subsystem::animate);
  runSubsystems(&Subsystem::render);
  w.forEachLive("onGui", &Component::onGui, Component::kIdleGui);
  runSubsystems(&Subsystem::gui);

  w.runDestroys(t.time);
  if (e.s.pending) {
    std::string name = *e.s.pending;
    e.s.pending.reset();
    build(name);
  }
  runSubsystems(&Subsystem::endFrame);
}

std::shared_ptr<Subsystem> addSubsystem(std::shared_ptr<Subsystem> s) {
  st().subsystems.push_back(s);
  return s;
}

void removeSubsystem(const std::shared_ptr<Subsystem>& s) {
  std::erase(st().subsystems, s);
}

namespace {
struct AreaReset {
  std::string area;
  void (*reset)();
};
// Filled before main by the areas' registrations, so constructed on first use.
std::vector<AreaReset>& areaResetList() {
  static std::vector<AreaReset> list;
  return list;
}
}  // namespace

bool addAreaReset(const char* area, void (*reset)()) {
  areaResetList().push_back({area, reset});
  return true;
}

std::vector<std::string> areaResets() {
  std::vector<std::string> out;
  for (const AreaReset& r : areaResetList()) out.push_back(r.area);
  return out;
}

void reset() {
  EngineState& e = st();
  World::get().reset();
  for (auto& s : sortedSubsystems()) s->sceneUnloaded();
  e.subsystems.clear();
  e.t = TimeState{};
  e.s.active.clear();
  e.s.pending.reset();
  e.s.loads = e.s.loadFrame = 0;
  {
    std::lock_guard lock(e.queueMutex);
    e.queue.clear();
  }
  e.quit = false;
  e.maxSteps = 8;
  e.rng.seed(1);
  for (const AreaReset& r : areaResetList())
    if (r.reset) r.reset();
  e.closing = false;
}

// The core's state is the engine's own, which reset() clears above.
SB_AREA_RESET(core, nullptr);

void setMaxPhysicsStepsPerFrame(int n) {
  st().maxSteps = std::max(1, n);
}
void quit() {
  st().quit = true;
}
bool quitRequested() {
  return st().quit;
}
void setClosing(bool on) {
  st().closing = on;
}
bool closing() {
  return st().closing;
}
void setHeadless(bool h) {
  st().headless = h;
}
bool headless() {
  return st().headless;
}

}  // namespace engine
}  // namespace sb
