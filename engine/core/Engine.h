// The frame loop, time, scenes, subsystems and the main-thread queue.
//
// One frame, in this order:
//   1. subsystems' beginFrame (input is read here)
//   2. work posted from other threads (postToMainThread)
//   3. for each physics step that is due (fixed step of scaled time, 0.02 s by
//      default, at most maxPhysicsStepsPerFrame; the excess is dropped):
//        physics-step hooks, then each subsystem's physicsStep (the simulation,
//        which delivers contact-begin and trigger-entry events after it)
//   4. creation hooks (onCreate, then onEnable) of components created since
//   5. start-up hooks of components that have not started
//   6. frame-step hooks (onFrame)
//   7. timed invokes that are due (game time)
//   8. late frame-step hooks (onLateFrame), then creation hooks of components
//      switched on since 4 (so a camera turned on at start-up draws frame one)
//   9. subsystems' animate: the animation pass (animators pose their skeletons
//      and solve their inverse kinematics from the goals their components give)
//  10. subsystems' render (each camera: draw hooks, then after-image hooks)
//  11. the GUI pass: onGui hooks, then subsystems' gui
//  12. end of frame: delayed destroys that are due, destroys, then a pending
//      scene load; subsystems' endFrame; the preference store commits.
// A component on an inactive object gets no hooks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sb {

// A service that takes part in the frame (physics, rendering, audio, input, UI).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual const char* name() const = 0;
  // Lower runs first within each phase.
  virtual int order() const { return 0; }
  virtual void beginFrame() {}
  virtual void physicsStep(float /*dt*/) {}
  // After the late frame-step hooks, before rendering: the animation pass.
  virtual void animate() {}
  virtual void render() {}
  virtual void gui() {}
  virtual void endFrame() {}
  // Called after the previous scene's objects are destroyed, before the new scene is built.
  virtual void sceneUnloaded() {}
};

namespace time {
float deltaTime();          // scaled frame time; the step time inside physics steps
float unscaledDeltaTime();  // real (or fixed, headless) frame time
float fixedDeltaTime();     // physics step time
void setFixedDeltaTime(float dt);
float time();          // game time: sum of scaled frame times
float unscaledTime();  // sum of unscaled frame times
float fixedTime();     // sum of physics steps taken
uint64_t frameCount();
float timeScale();
void setTimeScale(float s);  // lasts across scene loads; negative clamps to 0
bool inPhysicsStep();
// While the game is out of the foreground (a full-screen advert covers it, as an
// advert's screen takes the foreground on a phone), game time stands still: the
// scaled frame time is 0, so no physics step runs and timed invokes wait. The time
// scale is kept and unscaled time runs on. Taken from the next frame on.
void setForeground(bool inForeground);
bool inForeground();
}  // namespace time

namespace scenes {
using Builder = std::function<void()>;
// Registers the code that builds a scene's content under its name.
void registerScene(const std::string& name, Builder build);
bool isRegistered(const std::string& name);
std::vector<std::string> registeredNames();  // every registered scene, by name
// The build list: build index i names the scene at position i.
void setBuildList(std::vector<std::string> names);
const std::vector<std::string>& buildList();
// Requests a load, carried out at the end of the frame. An unknown name or index
// writes one log line and the current scene goes on. Returns whether it was taken.
bool load(const std::string& name);
bool load(int buildIndex);
// Builds a scene at once (start-up, tests). Same checks as load.
bool loadNow(const std::string& name);
const std::string& activeName();
int activeIndex();  // -1 when the active scene is not in the build list
bool loadPending();
uint64_t loadCount();  // scenes loaded so far in this run
uint64_t loadFrame();  // frame count when the active scene was built
}  // namespace scenes

// Runs fn on the main thread at the start of the next frame. Any thread.
void postToMainThread(std::function<void()> fn);

namespace random {
void seed(uint64_t s);
float value();                       // [0, 1]
float range(float lo, float hi);     // [lo, hi]
int range(int lo, int hiExclusive);  // [lo, hi); lo when hi <= lo
Vec3 insideUnitSphere();
Vec3 onUnitSphere();
}  // namespace random

std::vector<std::shared_ptr<Subsystem>>& subsystemList();

namespace engine {
// The bounds of frame counts and fixed frame times that come from outside (flags,
// scenario lines): a frame time that rounds to nothing would never end a wait, a
// huge one overflows the mixer, and a count past this is a typing slip.
constexpr double kMinFrameTime = 1e-4;
constexpr double kMaxFrameTime = 1.0;
constexpr long long kMaxFrames = 1'000'000'000;

// Runs one frame of unscaled length dt seconds.
void frame(float dt);
// Adds a subsystem; the engine keeps it until reset. Returns it for convenience.
std::shared_ptr<Subsystem> addSubsystem(std::shared_ptr<Subsystem> s);
template <class T>
std::shared_ptr<T> subsystem() {
  for (auto& s : ::sb::subsystemList())
    if (auto t = std::dynamic_pointer_cast<T>(s)) return t;
  return nullptr;
}
void removeSubsystem(const std::shared_ptr<Subsystem>& s);
// Destroys every object (kept ones too), clears scenes' state, invokes, queue,
// time and subsystems, then runs every area's own reset: a fresh engine for the
// next test or run, the one reset tests need.
void reset();
// Every engine area keeps its state to itself and gives reset() a reset of its
// own, registered once at namespace scope in the file that holds that state:
//   SB_AREA_RESET(input, resetAll);
// (nullptr for an area that keeps no state). reset() runs them in the order they
// registered, after the objects and the subsystems are gone. A test holds every
// folder under engine/ to having one.
bool addAreaReset(const char* area, void (*reset)());
// The areas that registered a reset, in that order.
std::vector<std::string> areaResets();
void setMaxPhysicsStepsPerFrame(int n);
void quit();
bool quitRequested();
// Set while the game closes (the app's last reset): areas that log each object
// they let go stay quiet then. reset() clears it when done.
void setClosing(bool on);
bool closing();
// Headless runs use a fixed frame time; the window backend measures real time.
void setHeadless(bool h);
bool headless();
}  // namespace engine

#define SB_AREA_RESET(area, fn) \
  [[maybe_unused]] static const bool sbAreaReset_##area = ::sb::engine::addAreaReset(#area, fn)

// Every live component, in creation order (tools and subsystems iterate it).
std::vector<std::shared_ptr<Component>> allComponents();
// The same list without a copy: valid only until something is added or destroyed,
// so for loops that run no game code.
const std::vector<std::shared_ptr<Component>>& componentsView();
// Changes whenever a component leaves componentsView (it only grows at its end in
// between).
uint64_t componentsEpoch();

// Rises with every change that can give a component other parents or other
// components around it: objects moved to another parent, components added,
// objects and components switched or destroyed. While it stands, what a
// component found up its parent chain is still there.
uint64_t hierarchyVersion();

// The index in componentsView() of the first component made after the one whose
// creationOrder() is `order`.
size_t componentsAfter(uint64_t order);

namespace detail {
// The components of one class, kept up to date as components come and go: new ones
// are picked up from the end of the list, gone ones dropped after a removal. So the
// renderer, the UI and the mixer need not search the whole scene for their
// cameras, lights, canvases and sources every frame.
template <class T>
struct TypeRegistry {
  uint64_t epoch = 0;
  uint64_t upTo = 0;  // creation order of the last component looked at
  std::vector<std::weak_ptr<T>> members;
  std::vector<T*> pointers;  // the same, as plain pointers

  const std::vector<std::weak_ptr<T>>& update() {
    if (epoch != componentsEpoch()) {  // some component has left the list
      size_t kept = 0;
      for (size_t i = 0; i < members.size(); ++i) {
        auto t = members[i].lock();
        if (!t || t->destroyed()) continue;
        if (kept != i) members[kept] = std::move(members[i]);
        pointers[kept++] = t.get();
      }
      members.resize(kept);
      pointers.resize(kept);
      epoch = componentsEpoch();
    }
    const auto& all = componentsView();
    for (size_t k = componentsAfter(upTo); k < all.size(); ++k)
      if (auto t = std::dynamic_pointer_cast<T>(all[k])) {
        members.push_back(t);
        pointers.push_back(t.get());
      }
    if (!all.empty()) upTo = std::max(upTo, all.back()->creationOrder());
    return members;
  }
  // The members as plain pointers, each one alive in the list of components: valid
  // until a component leaves that list (destruction runs at its set points of the
  // frame), so for passes that destroy nothing, without a reference count each.
  const std::vector<T*>& live() {
    update();
    return pointers;
  }
};
template <class T>
TypeRegistry<T>& registryOf() {
  static TypeRegistry<T> r;
  return r;
}
}  // namespace detail

// Every live component of class T (active ones unless includeInactive), in
// creation order.
template <class T>
std::vector<Ref<T>> findAll(bool includeInactive = false) {
  std::vector<Ref<T>> out;
  for (const auto& w : detail::registryOf<T>().update())
    if (auto t = w.lock())
      if (!t->destroyed() && (includeInactive || t->object().activeInHierarchy()))
        out.emplace_back(std::move(t));
  return out;
}
template <class T>
Ref<T> findFirst() {
  auto all = findAll<T>();
  return all.empty() ? Ref<T>() : all.front();
}

}  // namespace sb
