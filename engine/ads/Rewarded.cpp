// The process-wide rewarded video.
#include "engine/ads/Runtime.h"

namespace sb::ads {
namespace {

using detail::Ev;
using detail::EventData;
using detail::kRewardedSource;
using detail::logAds;
using detail::Runtime;

// Calls through an empty handle are a mistake of the caller: say so once per call.
bool usable(const RewardedVideo& v, const char* call) {
  if (!v.valid())
    logAds(std::string("rewarded ") + call +
           ": empty handle (use RewardedVideo::instance()), ignored");
  return v.valid();
}

// The callbacks of all on... methods pass through here, filed under the one fixed source. An empty
// handle yields 0, the id that stands for no handler.
HandlerId add(const RewardedVideo& v, Ev e, std::function<void(const EventData&)> fn) {
  if (!usable(v, "add handler")) return 0;
  return detail::addHandler(kRewardedSource, e, std::move(fn), "rewarded");
}

}  // namespace

// Touches no shared state: the flag is all that tells a fetched handle from an empty one, so all
// fetched handles compare equal.
RewardedVideo RewardedVideo::instance() {
  RewardedVideo v;
  v.set_ = true;
  return v;
}

void RewardedVideo::load(const AdRequest& request, const std::string& adUnitId) const {
  if (!usable(*this, "load")) return;
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  std::string why;
  // Stored only when the load will be accepted. If unit A is loaded and load() is called with B,
  // that call is ignored, and show() must still name A.
  if (!r.rewarded.load.loading && !r.rewarded.load.loaded) r.rewarded.adUnitId = adUnitId;
  // The lookup needs no id and never gives null, unlike an interstitial's, because the video is a
  // member of Runtime and is not destroyed through a handle.
  why = detail::startLoad(
      r, [](Runtime& rt) { return &rt.rewarded.load; }, adUnitId, "rewarded", kRewardedSource);
  logAds("rewarded load id=" + adUnitId + " request=" + detail::describe(request) + why);
}

bool RewardedVideo::isLoaded() const {
  if (!usable(*this, "is-loaded")) return false;
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  bool loaded = r.rewarded.load.loaded;
  logAds(std::string("rewarded is-loaded -> ") + (loaded ? "true" : "false"));
  return loaded;
}

void RewardedVideo::show() const {
  if (!usable(*this, "show")) return;
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  if (!r.rewarded.load.loaded) return logAds("rewarded show: not loaded, nothing shown");
  // Uses the video up under the same lock as the check above, so two calls cannot show it twice,
  // and the next load may start while this one plays.
  r.rewarded.load.loaded = false;
  logAds("rewarded show");
  detail::Presentation p;
  p.kind = FullScreenKind::Rewarded;
  p.source = kRewardedSource;
  // The unit saved by the load that was accepted, copied so that a later load() cannot change the
  // label of the video on screen.
  p.adUnitId = r.rewarded.adUnitId;
  r.present(std::move(p));
}

HandlerId RewardedVideo::onLoaded(std::function<void()> fn) const {
  return add(*this, Ev::Loaded, [fn](const EventData&) { fn(); });
}
HandlerId RewardedVideo::onFailedToLoad(std::function<void(const std::string&)> fn) const {
  return add(*this, Ev::FailedToLoad, [fn](const EventData& d) { fn(d.message); });
}
HandlerId RewardedVideo::onOpened(std::function<void()> fn) const {
  return add(*this, Ev::Opened, [fn](const EventData&) { fn(); });
}
HandlerId RewardedVideo::onStarted(std::function<void()> fn) const {
  return add(*this, Ev::Started, [fn](const EventData&) { fn(); });
}
// The reward arrives inside the event, so the handler need not read the settings.
HandlerId RewardedVideo::onRewarded(std::function<void(const Reward&)> fn) const {
  return add(*this, Ev::Rewarded, [fn](const EventData& d) { fn(d.reward); });
}
// Says nothing about payment: closing during the countdown also ends here, without a rewarded
// event before it.
HandlerId RewardedVideo::onClosed(std::function<void()> fn) const {
  return add(*this, Ev::Closed, [fn](const EventData&) { fn(); });
}
HandlerId RewardedVideo::onLeftApplication(std::function<void()> fn) const {
  return add(*this, Ev::LeftApplication, [fn](const EventData&) { fn(); });
}
// Needs only a fetched handle, not the one the handler was added through, as they all share one
// source.
void RewardedVideo::removeHandler(HandlerId id) const {
  if (usable(*this, "remove handler")) detail::removeHandler(kRewardedSource, id, "rewarded");
}

}  // namespace sb::ads
