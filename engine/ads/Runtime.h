// Internal: the SDK's shared state, its clock and its worker thread.
//
// One mutex (Runtime::m) guards all state. Work for the worker is a task with a due
// time; the main thread releases the tasks made so far each time it publishes the
// time, and the worker runs released tasks that are due, in order of due time and
// then of creation. Handlers are called with no state lock held, under the
// dispatch lock, so removing a handler waits for a running one to finish.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/ads/VideoAds.h"

namespace sb::ads::detail {

// Whether events come from a worker thread of their own. A page without threads
// (the web build without cross-origin isolation) runs the released tasks on the
// main thread when it publishes the time, in the same order.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThread = false;
#else
inline constexpr bool kWorkerThread = true;
#endif

enum class Ev { Loaded, FailedToLoad, Opened, Started, Rewarded, Closed, LeftApplication };
const char* eventName(Ev e);

struct EventData {
  std::string message;
  Reward reward;
};

struct Handler {
  HandlerId id = 0;
  Ev ev = Ev::Loaded;
  std::function<void(const EventData&)> fn;
};

// Where events come from: an interstitial (its id) or the rewarded video (0).
using Source = uint64_t;
inline constexpr Source kRewardedSource = 0;

struct LoadState {
  bool loading = false;
  bool loaded = false;
};

struct BannerState {
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  bool shown = false;
  LoadState load;
};

struct FullScreenState {
  std::string adUnitId;
  LoadState load;
  std::vector<Handler> handlers;
};

struct VideoState {
  bool initialized = false;
  bool testMode = false;
  bool ready = false;
  bool fetching = false;
  bool noFillLogged = false;
  std::string gameId;
};

// A full-screen placeholder, waiting or on screen (the front of the queue).
struct Presentation {
  uint64_t id = 0;
  FullScreenKind kind = FullScreenKind::Interstitial;
  Source source = kRewardedSource;
  std::string adUnitId;
  bool active = false;
  bool timed = false;  // ends by itself at endsAt (windowed interstitials do not)
  bool countdownDone = false;
  double endsAt = 0;
  std::function<void(video::ShowResult)> onResult;
};

struct Task {
  double due = 0;
  uint64_t seq = 0;
  std::function<void()> fn;
};

// Work to do once the state lock is released: raise events, report results.
using Deferred = std::vector<std::function<void()>>;

class Runtime {
 public:
  static Runtime& get();
  ~Runtime();

  std::mutex m;
  std::recursive_mutex dispatch;

  // Everything below is guarded by m.
  AdSettings settings;
  double now = 0;
  bool headless = true;
  std::mt19937_64 rng{1};
  uint64_t nextId = 1;
  std::map<uint64_t, BannerState> banners;
  std::map<uint64_t, FullScreenState> interstitials;
  FullScreenState rewarded;
  VideoState video;
  std::deque<Presentation> fullScreen;
  // What a watched rewarded video of an ad unit pays, as the network's own
  // configuration of the unit says; units not listed pay the settings' reward.
  std::map<std::string, Reward> unitRewards;
  Reward rewardOf(const std::string& adUnitId) const;

  // The following need m held.
  uint64_t newId() { return nextId++; }
  // Runs fn on the worker once `delay` seconds have passed (from the next release).
  void schedule(double delay, std::function<void()> fn);
  // Whether a load fills, by the settings' fill rate (deterministic sequence).
  bool drawFill();
  std::vector<Handler>* handlersOf(Source s);
  // Puts a presentation at the back of the queue and starts it if it is in front.
  void present(Presentation p);
  // Ends the front presentation (if it is `id`) and starts the next one.
  // `byPlayer` is a close from the player; otherwise its time ran out.
  void finishFront(uint64_t id, bool byPlayer, Deferred& out);
  // Work that raises events: on the worker it joins `out`, to run once the lock is
  // released (deliver); from other threads it becomes a task due now, so it runs on
  // the worker after everything scheduled before it.
  void post(Deferred& out, std::function<void()> fn);
  // Unlocks `lock`, then runs `out`.
  void deliver(Deferred& out, std::unique_lock<std::mutex>& lock);
  bool onWorker() const { return std::this_thread::get_id() == workerId_.load(); }

  // Main thread, from the subsystem.
  void setNow(double t, bool isHeadless);
  void release();

  void waitIdle();
  void reset();

 private:
  Runtime();
  void startFront();
  void loop();
  void runReleasedHere();
  std::vector<Task>::iterator runnable();

  std::condition_variable wake_, idle_;
  std::vector<Task> tasks_;
  uint64_t nextSeq_ = 1, releasedSeq_ = 1;
  bool busy_ = false, stop_ = false;
  std::thread worker_;
  std::atomic<std::thread::id> workerId_{};
};

// Raises an event of a source to its handlers. Worker thread, no lock held.
void raise(Source s, Ev e, EventData data = {});
// Runs fn under the dispatch lock, logging anything it throws. No lock held.
void callGuarded(const char* what, const std::function<void()>& fn);
// Adds a handler to a source; 0 (and one log line) when the source is gone.
HandlerId addHandler(Source s, Ev e, std::function<void(const EventData&)> fn, const char* who);
void removeHandler(Source s, HandlerId id, const char* who);

// Finds a load's state again when its result comes; null when the object is gone.
using LoadLocator = std::function<LoadState*(Runtime&)>;
// Starts a load (m held): ignored while one is under way or an advert is loaded.
// Returns "" when started, else why not (for the call's log line). `what` names the
// object in the result's log line; `events` raises loaded / failed-to-load on that
// source when set.
std::string startLoad(Runtime& r, const LoadLocator& locate, const std::string& adUnitId,
                      const std::string& what, std::optional<Source> events);

void logAds(const std::string& line);  // "ads: " + line
std::string describe(const AdRequest& request);

}  // namespace sb::ads::detail
