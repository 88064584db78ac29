#include "engine/ads/Runtime.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace sb::ads::detail {
namespace {

// Due times come from sums of frame times; a hair of slack keeps an event due at
// exactly the published time from slipping a frame.
constexpr double kTimeSlack = 1e-9;

std::string sourceName(Source s) {
  return s == kRewardedSource ? "rewarded" : "interstitial handle=" + std::to_string(s);
}

std::string eventDetails(Ev e, const EventData& d) {
  if (e == Ev::FailedToLoad) return " message=" + d.message;
  if (e == Ev::Rewarded)
    return " type=" + d.reward.type + " amount=" + formatFloat(d.reward.amount);
  return "";
}

}  // namespace

const char* eventName(Ev e) {
  switch (e) {
    case Ev::Loaded:
      return "loaded";
    case Ev::FailedToLoad:
      return "failed-to-load";
    case Ev::Opened:
      return "opened";
    case Ev::Started:
      return "started";
    case Ev::Rewarded:
      return "rewarded";
    case Ev::Closed:
      return "closed";
    case Ev::LeftApplication:
      return "left-application";
  }
  return "?";
}

void logAds(const std::string& line) {
  // The game closing takes every advert and handler down: no line for each.
  if (engine::closing()) return;
  logLine("ads: " + line);
}

std::string describe(const AdRequest& q) {
  if (q.empty()) return "empty";
  return "keywords=" + std::to_string(q.keywords.size()) +
         " test-devices=" + std::to_string(q.testDevices.size()) +
         " targeting=" + std::to_string(q.targeting.size()) +
         " extras=" + std::to_string(q.extras.size());
}

Runtime::Runtime() {
  // The worker may still log while the program ends; making the log's state
  // before ours makes it outlive us.
  LogCapture touchLog;
}

Runtime::~Runtime() {
  {
    // Set under m, so the worker cannot miss it between testing its wait condition and going to
    // sleep. Tasks not yet started are dropped.
    std::lock_guard lock(m);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

Runtime& Runtime::get() {
  static Runtime r;
  return r;
}

void Runtime::schedule(double delay, std::function<void()> fn) {
  tasks_.push_back({now + std::max(0.0, delay), nextSeq_++, std::move(fn)});
  if (!kWorkerThread) return;  // release() runs the tasks
  if (!worker_.joinable()) {
    stop_ = false;
    worker_ = std::thread([this] { loop(); });
    workerId_ = worker_.get_id();
  }
}

bool Runtime::drawFill() {
  // 53 random bits give an even fraction in [0, 1): fill 1 always fills, 0 never.
  double u = static_cast<double>(rng() >> 11) * 0x1.0p-53;
  return u < settings.fill;
}

// The pointer holds only while m is held. Null means the interstitial is gone; the rewarded video
// always has a list.
std::vector<Handler>* Runtime::handlersOf(Source s) {
  if (s == kRewardedSource) return &rewarded.handlers;
  auto it = interstitials.find(s);
  return it == interstitials.end() ? nullptr : &it->second.handlers;
}

void Runtime::present(Presentation p) {
  p.id = newId();
  fullScreen.push_back(std::move(p));
  startFront();
}

void Runtime::startFront() {
  if (fullScreen.empty() || fullScreen.front().active) return;
  Presentation& p = fullScreen.front();
  p.active = true;
  p.timed = p.kind != FullScreenKind::Interstitial || headless;
  p.endsAt = now + settings.duration;
  uint64_t id = p.id;
  Source src = p.source;
  auto timeUp = [id] {
    Runtime& r = get();
    std::unique_lock lock(r.m);
    if (r.fullScreen.empty() || r.fullScreen.front().id != id) return;
    Presentation& front = r.fullScreen.front();
    Deferred out;
    if (front.kind == FullScreenKind::Rewarded) {
      front.countdownDone = true;
      EventData d;
      d.reward = r.rewardOf(front.adUnitId);
      r.post(out, [d] { raise(kRewardedSource, Ev::Rewarded, d); });
      if (r.headless) r.finishFront(id, false, out);
    } else {
      front.countdownDone = true;
      r.finishFront(id, false, out);
    }
    r.deliver(out, lock);
  };
  switch (p.kind) {
    case FullScreenKind::Interstitial:
      schedule(0, [src] { raise(src, Ev::Opened); });
      if (p.timed) schedule(settings.duration, timeUp);
      break;
    case FullScreenKind::Rewarded:
      schedule(0, [] { raise(kRewardedSource, Ev::Opened); });
      schedule(0, [] { raise(kRewardedSource, Ev::Started); });
      schedule(settings.duration, timeUp);
      break;
    case FullScreenKind::Video:
      logLine("video ads: video started");
      schedule(settings.duration, timeUp);
      break;
  }
}

void Runtime::finishFront(uint64_t id, bool byPlayer, Deferred& out) {
  if (fullScreen.empty() || fullScreen.front().id != id) return;
  Presentation p = std::move(fullScreen.front());
  fullScreen.pop_front();
  if (p.kind == FullScreenKind::Video) {
    // The countdown decides the result, not who closed the video.
    auto result = p.countdownDone ? video::ShowResult::Finished : video::ShowResult::Skipped;
    logLine(std::string("video ads: video ") + (p.countdownDone ? "finished" : "skipped"));
    if (p.onResult)
      post(out, [fn = p.onResult, result] {
        callGuarded("video result callback", [&] { fn(result); });
      });
  } else {
    if (byPlayer && p.kind == FullScreenKind::Rewarded && !p.countdownDone)
      logAds("rewarded closed before its end: no reward");
    post(out, [src = p.source] { raise(src, Ev::Closed); });
  }
  // Comes after the post above, so this advert's closed event runs before the next one's opened
  // event, whichever thread called.
  startFront();
}

void Runtime::post(Deferred& out, std::function<void()> fn) {
  if (onWorker())
    out.push_back(std::move(fn));
  else
    schedule(0, std::move(fn));
}

// The lock stays released on return, so callers must not touch guarded state, or references into
// it, afterwards.
void Runtime::deliver(Deferred& out, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  for (auto& fn : out) fn();
  out.clear();
}

// Moving the time wakes nobody; release() does that.
void Runtime::setNow(double t, bool isHeadless) {
  std::lock_guard lock(m);
  now = t;
  headless = isHeadless;
}

void Runtime::release() {
  {
    std::lock_guard lock(m);
    releasedSeq_ = nextSeq_;
  }
  if (kWorkerThread)
    wake_.notify_all();
  else
    runReleasedHere();
}

void Runtime::runReleasedHere() {
  // The calling thread stands in for the worker: what it posts is deferred as on
  // the worker, and events reach their handlers in the same order.
  workerId_ = std::this_thread::get_id();
  std::unique_lock lock(m);
  for (auto it = runnable(); it != tasks_.end(); it = runnable()) {
    Task t = std::move(*it);
    tasks_.erase(it);
    busy_ = true;
    lock.unlock();
    try {
      t.fn();
    } catch (const std::exception& e) {
      logAds(std::string("error on the worker: ") + e.what());
    }
    lock.lock();
    busy_ = false;
  }
  lock.unlock();
  workerId_ = std::thread::id{};
}

// Needs m held; the iterator is stale after any change to tasks_. The slack matters when a task
// made at 0.1 with delay 0.2 is due at 0.30000000000000004 and the published time is 0.3.
std::vector<Task>::iterator Runtime::runnable() {
  auto best = tasks_.end();
  for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
    if (it->seq >= releasedSeq_ || it->due > now + kTimeSlack) continue;
    if (best == tasks_.end() || it->due < best->due ||
        (it->due == best->due && it->seq < best->seq))
      best = it;
  }
  return best;
}

void Runtime::loop() {
  std::unique_lock lock(m);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || runnable() != tasks_.end(); });
    if (stop_) break;
    auto it = runnable();
    // Moved out and erased before unlocking, since the task may call schedule(), which can
    // reallocate the vector.
    Task t = std::move(*it);
    tasks_.erase(it);
    busy_ = true;
    lock.unlock();
    try {
      t.fn();
    } catch (const std::exception& e) {
      logAds(std::string("error on the worker: ") + e.what());
    }
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
  // Frees threads in waitIdle() when the worker stops with tasks left.
  busy_ = false;
  idle_.notify_all();
}

void Runtime::waitIdle() {
  // A task waiting here would wait for itself, as busy_ is true while it runs.
  if (onWorker()) return;
  std::unique_lock lock(m);
  // Tasks that are unreleased or not yet due do not hold the caller.
  idle_.wait(lock, [this] { return stop_ || (!busy_ && runnable() == tasks_.end()); });
}

Reward Runtime::rewardOf(const std::string& adUnitId) const {
  auto it = unitRewards.find(adUnitId);
  if (it != unitRewards.end()) return it->second;
  return {settings.rewardType, settings.rewardAmount};
}

void Runtime::reset() {
  if (onWorker()) {
    logAds("reset refused: called on the worker thread");
    return;
  }
  std::thread t;
  {
    std::lock_guard lock(m);
    stop_ = true;
    t = std::move(worker_);
  }
  wake_.notify_all();
  if (t.joinable()) t.join();
  std::lock_guard lock(m);
  tasks_.clear();
  nextSeq_ = releasedSeq_ = 1;
  busy_ = stop_ = false;
  workerId_ = std::thread::id{};
  settings = {};
  unitRewards.clear();
  now = 0;
  headless = true;
  rng.seed(1);
  banners.clear();
  interstitials.clear();
  rewarded = {};
  video = {};
  fullScreen.clear();
  // nextId keeps counting, so handles from before the reset stay invalid.
}

void raise(Source s, Ev e, EventData data) {
  Runtime& r = Runtime::get();
  std::vector<std::pair<HandlerId, std::function<void(const EventData&)>>> list;
  {
    std::lock_guard lock(r.m);
    if (auto* hs = r.handlersOf(s))
      for (auto& h : *hs)
        if (h.ev == e) list.emplace_back(h.id, h.fn);
  }
  logAds(sourceName(s) + " event " + eventName(e) + eventDetails(e, data));
  std::lock_guard d(r.dispatch);
  for (auto& [handlerId, fn] : list) {
    const HandlerId id = handlerId;  // a lambda captures a copy, not the binding
    {
      std::lock_guard lock(r.m);
      auto* hs = r.handlersOf(s);
      if (!hs || std::none_of(hs->begin(), hs->end(), [id](auto& h) { return h.id == id; }))
        continue;  // removed by an earlier handler of this event
    }
    try {
      fn(data);
    } catch (const std::exception& ex) {
      logAds("error in a " + sourceName(s) + " " + eventName(e) + " handler: " + ex.what());
    } catch (...) {
      logAds("error in a " + sourceName(s) + " " + eventName(e) + " handler");
    }
  }
  // The network takes a reward as delivered once its handlers have returned: from
  // here a lost reward is the game's doing (the kill harness counts these lines).
  if (e == Ev::Rewarded) logAds(sourceName(s) + " event rewarded delivered");
}

// Shares the dispatch lock with raise(), so result callbacks and event handlers never overlap.
void callGuarded(const char* what, const std::function<void()>& fn) {
  std::lock_guard d(Runtime::get().dispatch);
  try {
    fn();
  } catch (const std::exception& ex) {
    logAds(std::string("error in a ") + what + ": " + ex.what());
  } catch (...) {
    logAds(std::string("error in a ") + what);
  }
}

HandlerId addHandler(Source s, Ev e, std::function<void(const EventData&)> fn, const char* who) {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  auto* hs = r.handlersOf(s);
  if (!hs) {
    logAds(std::string(who) + " add " + eventName(e) + " handler: unknown handle, ignored");
    return 0;
  }
  // Ids start at 1, which leaves 0 free to mean failure.
  HandlerId id = r.newId();
  hs->push_back({id, e, std::move(fn)});
  logAds(std::string(who) + " add " + eventName(e) + " handler -> " + std::to_string(id));
  return id;
}

void removeHandler(Source s, HandlerId id, const char* who) {
  Runtime& r = Runtime::get();
  // Taken before m, as in raise(); the opposite order could deadlock. The lock is recursive, so a
  // handler can remove itself.
  std::lock_guard d(r.dispatch);  // waits for a handler running on the worker
  std::lock_guard lock(r.m);
  auto* hs = r.handlersOf(s);
  size_t n = hs ? std::erase_if(*hs, [id](auto& h) { return h.id == id; }) : 0;
  logAds(std::string(who) + " remove handler " + std::to_string(id) +
         (n ? "" : ": not registered"));
}

std::string startLoad(Runtime& r, const LoadLocator& locate, const std::string& adUnitId,
                      const std::string& what, std::optional<Source> events) {
  // Not checked for null: the object must exist when the load starts.
  LoadState* ls = locate(r);
  if (ls->loading) return ": ignored, a load is under way";
  if (ls->loaded) return ": ignored, already loaded";
  ls->loading = true;
  // The outcome is fixed now, so later setting changes do not affect it. An empty ad unit id takes
  // no random number and fails after the usual latency.
  bool filled = !adUnitId.empty() && r.drawFill();
  std::string message = adUnitId.empty() ? "Invalid ad unit id" : "No fill";
  r.schedule(r.settings.latency, [locate, what, filled, message, events] {
    Runtime& rt = Runtime::get();
    {
      std::lock_guard lock(rt.m);
      LoadState* st = locate(rt);
      if (!st || !st->loading) return;  // destroyed meanwhile
      st->loading = false;
      st->loaded = filled;
    }
    // Outside the block above because raise() locks m itself.
    if (events) {
      EventData d;
      if (!filled) d.message = message;
      raise(*events, filled ? Ev::Loaded : Ev::FailedToLoad, d);
    } else {
      logAds(what + (filled ? " loaded" : " failed to load: " + message));
    }
  });
  return "";
}

}  // namespace sb::ads::detail
