// Banners: SDK-owned, reached by id; drawn by the ads subsystem.
#include "engine/ads/Runtime.h"

namespace sb::ads {
namespace {

using detail::logAds;
using detail::Runtime;

std::string handleText(uint64_t id) {
  return "handle=" + std::to_string(id);
}

// Takes no lock itself: withBanner and valid() hold r.m around the call. The pointer lasts only as
// long as the map entry, so nothing may use it after destroy() has erased the banner.
detail::BannerState* find(Runtime& r, uint64_t id) {
  auto it = r.banners.find(id);
  return it == r.banners.end() ? nullptr : &it->second;
}

// Runs fn on the banner under the lock, or logs that the handle is unknown.
template <class Fn>
void withBanner(uint64_t id, const char* call, Fn fn) {
  // The lock is held until fn has returned, so the state fn works on cannot be erased by another
  // handle's destroy() meanwhile.
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  if (auto* b = find(r, id)) {
    fn(r, *b);
    return;
  }
  // Built piece by piece: GCC 12 at -O2 takes the one-expression form for an
  // overflow (a false -Warray-bounds).
  std::string line = "banner ";
  line += call;
  line += " " + handleText(id) + ": unknown handle, ignored";
  logAds(line);
}

}  // namespace

Banner Banner::create(const std::string& adUnitId, AdSize size, AdPosition position) {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  std::string desc = "banner create id=" + adUnitId + " size=" + std::to_string(size.width) + "x" +
                     std::to_string(size.height) + " pos=" + positionName(position);
  // Checked before an id is drawn: a size such as 0x50 leaves no entry behind, and the caller gets
  // the empty handle, whose later calls only log.
  if (size.width <= 0 || size.height <= 0) {
    logAds(desc + ": the size must be positive, no banner made");
    return {};
  }
  uint64_t id = r.newId();
  // Starts hidden and with a fresh load state, so both show() and a filled load are needed before
  // it is drawn.
  r.banners[id] = {adUnitId, size, position, false, {}};
  logAds(desc + " -> " + handleText(id));
  return Banner(id);
}

void Banner::load(const AdRequest& request) const {
  withBanner(id_, "load", [&](Runtime& r, detail::BannerState& b) {
    uint64_t id = id_;
    // The load ends later, when the banner may be gone, so it is given a lookup by id instead of a
    // pointer; after destroy() the lookup yields null. The closing nullopt stands where an
    // interstitial passes its handler id, as banners have no handlers.
    std::string why = detail::startLoad(
        r,
        [id](Runtime& rt) -> detail::LoadState* {
          auto* st = find(rt, id);
          return st ? &st->load : nullptr;
        },
        b.adUnitId, "banner " + handleText(id), std::nullopt);
    logAds("banner load " + handleText(id) + " request=" + detail::describe(request) + why);
  });
}

// Sets only the flag, whatever the load state: a banner shown while still loading appears by
// itself once the load has filled.
void Banner::show() const {
  withBanner(id_, "show", [&](Runtime&, detail::BannerState& b) {
    b.shown = true;
    logAds("banner show " + handleText(id_));
  });
}

// The load state stays as it is, so a loaded banner returns on the next show() without a new load.
void Banner::hide() const {
  withBanner(id_, "hide", [&](Runtime&, detail::BannerState& b) {
    b.shown = false;
    logAds("banner hide " + handleText(id_));
  });
}

void Banner::destroy() const {
  withBanner(id_, "destroy", [&](Runtime& r, detail::BannerState&) {
    // Ends the state that withBanner passed in, which is why the parameter is unnamed. Every copy
    // of the handle turns invalid with it.
    r.banners.erase(id_);
    logAds("banner destroy " + handleText(id_));
  });
}

// Does its own lookup instead of using withBanner, so asking about an unknown handle logs nothing.
bool Banner::valid() const {
  Runtime& r = Runtime::get();
  std::lock_guard lock(r.m);
  return find(r, id_) != nullptr;
}

bool Banner::isLoaded() const {
  // Stays false when the handle is unknown, because withBanner then never runs the lambda.
  bool loaded = false;
  withBanner(id_, "is-loaded", [&](Runtime&, detail::BannerState& b) {
    loaded = b.load.loaded;
    logAds("banner is-loaded " + handleText(id_) + " -> " + (loaded ? "true" : "false"));
  });
  return loaded;
}

}  // namespace sb::ads
