// Interstitials: SDK-owned full-screen adverts, reached by id.
#include "engine/ads/Runtime.h"

namespace sb::ads {
namespace {

using detail::Ev;
using detail::EventData;
using detail::logAds;
using detail::Runtime;

std::string who(uint64_t id) {
  return "interstitial handle=" + std::to_string(id);
}

// Needs r.m held by the caller, as withAd and valid() do; the pointer ends when destroy() erases
// the entry.
detail::FullScreenState* find(Runtime& r, uint64_t id) {
  auto it = r.interstitials.find(id);
  return it == r.interstitials.end() ? nullptr : &it->second;
}

// Holds r.m while fn runs, so the check of a state and the change that follows it, as in show(),
// are one step for other threads.
template <class Fn>
void withAd(uint64_t id, const char* call, Fn fn) {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  if (auto* a = find(r, id))
    fn(r, *a);
  else
    logAds("interstitial " + std::string(call) + " handle=" + std::to_string(id) +
           ": unknown handle, ignored");
}

// The on... methods all register through here, each wrapping its callback to take an EventData and
// pass on the part it needs. The advert's id doubles as the source its handlers are filed under.
HandlerId add(uint64_t id, Ev e, std::function<void(const EventData&)> fn) {
  if (id == 0) {  // 0 would name the rewarded video's handlers
    logAds(std::string("interstitial add ") + detail::eventName(e) +
           " handler: unknown handle, ignored");
    return 0;
  }
  return detail::addHandler(id, e, std::move(fn), who(id).c_str());
}

}  // namespace

Interstitial Interstitial::create(const std::string& adUnitId) {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  uint64_t id = r.newId();
  // The index creates the entry with its defaults, so only the ad unit has to be filled in.
  r.interstitials[id].adUnitId = adUnitId;
  logAds("interstitial create id=" + adUnitId + " -> handle=" + std::to_string(id));
  return Interstitial(id);
}

void Interstitial::load(const AdRequest& request) const {
  withAd(id_, "load", [&](Runtime& r, detail::FullScreenState& a) {
    uint64_t id = id_;
    // Finds the advert again by id when needed, since it may be destroyed before the load ends.
    // The last argument is the same id that add() files handlers under, which ties the result to
    // this advert's handlers.
    std::string why = detail::startLoad(
        r,
        [id](Runtime& rt) -> detail::LoadState* {
          auto* st = find(rt, id);
          return st ? &st->load : nullptr;
        },
        a.adUnitId, who(id), id);
    logAds("interstitial load handle=" + std::to_string(id) +
           " request=" + detail::describe(request) + why);
  });
}

// Reads false again from the moment show() is called, not from when the advert closes; an unknown
// handle gives false as well.
bool Interstitial::isLoaded() const {
  bool loaded = false;
  withAd(id_, "is-loaded", [&](Runtime&, detail::FullScreenState& a) {
    loaded = a.load.loaded;
    logAds("interstitial is-loaded handle=" + std::to_string(id_) + " -> " +
           (loaded ? "true" : "false"));
  });
  return loaded;
}

void Interstitial::show() const {
  withAd(id_, "show", [&](Runtime& r, detail::FullScreenState& a) {
    std::string line = "interstitial show handle=" + std::to_string(id_);
    if (!a.load.loaded) return logAds(line + ": not loaded, nothing shown");
    // Cleared before the advert is even on screen, so a second show() finds nothing to present,
    // and load() may already fetch the next advert while this one is up or waiting its turn.
    a.load.loaded = false;  // the advert is used up by showing it
    logAds(line);
    // Carries its own copy of the ad unit, which fullScreenAd() reads for the placeholder. The
    // source is the advert's id, so a player's click on the placeholder is raised to this advert's
    // handlers.
    detail::Presentation p;
    p.kind = FullScreenKind::Interstitial;
    p.source = id_;
    p.adUnitId = a.adUnitId;
    r.present(std::move(p));
  });
}

void Interstitial::destroy() const {
  withAd(id_, "destroy", [&](Runtime& r, detail::FullScreenState&) {
    // id_ belongs to the handle, not to the erased entry, so the log line below may still use it.
    // A load still under way finds null from its lookup after this.
    r.interstitials.erase(id_);
    logAds("interstitial destroy handle=" + std::to_string(id_));
  });
}

// Unlike isLoaded(), logs nothing, so it can be asked freely of an empty or destroyed handle.
bool Interstitial::valid() const {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  return find(r, id_) != nullptr;
}

HandlerId Interstitial::onLoaded(std::function<void()> fn) const {
  return add(id_, Ev::Loaded, [fn](const EventData&) { fn(); });
}
// The one event here whose data reaches the caller: the message says why the load failed.
HandlerId Interstitial::onFailedToLoad(std::function<void(const std::string&)> fn) const {
  return add(id_, Ev::FailedToLoad, [fn](const EventData& d) { fn(d.message); });
}
HandlerId Interstitial::onOpened(std::function<void()> fn) const {
  return add(id_, Ev::Opened, [fn](const EventData&) { fn(); });
}
HandlerId Interstitial::onClosed(std::function<void()> fn) const {
  return add(id_, Ev::Closed, [fn](const EventData&) { fn(); });
}
// Raised by the ads subsystem for a press outside the close box; the advert stays open after it.
HandlerId Interstitial::onLeftApplication(std::function<void()> fn) const {
  return add(id_, Ev::LeftApplication, [fn](const EventData&) { fn(); });
}
void Interstitial::removeHandler(HandlerId id) const {
  // An empty handle must stop here, because source 0 would reach the rewarded video's handlers.
  if (id_ != 0) detail::removeHandler(id_, id, who(id_).c_str());
}

}  // namespace sb::ads
