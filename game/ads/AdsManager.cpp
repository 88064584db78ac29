#include "game/ads/AdsManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/ads/AdConfig.h"
#include "game/ads/RewardPayments.h"

namespace seabed {

using sb::ads::AdPosition;
using sb::ads::AdRequest;
using sb::ads::AdSize;
namespace video = sb::ads::video;

sb::Instance<AdsManager> AdsManager::_instance;
bool AdsManager::BannerAtLeft = false;

namespace {

// A reward amount as decimal text: whole amounts without a fraction ("10"), others
// in the fewest digits that read back as the same amount ("2.5").
std::string amountText(double v) {
  char buf[64];
  // Below 1e15 the text has at most 15 digits and a sign. Larger whole amounts go to the loop,
  // where 1e15 becomes "1e+15".
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  // Seventeen significant digits let every finite double read back exactly. 2.5 fails at one digit
  // and stops at two. NaN never equals itself, so it runs all the rounds and its last text is
  // returned.
  for (int prec = 1; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*g", prec, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

std::string handleText(bool valid, const char* kind, uint64_t id) {
  return valid ? std::string(kind) + " " + std::to_string(id) : "null";
}

// From any thread: runs fn on the main thread at the next frame, if the manager is
// still there then. The caller's thread only copies the weak reference.
void onMainThread(const std::weak_ptr<AdsManager>& self, void (AdsManager::*fn)()) {
  sb::postToMainThread([self, fn] {
    auto s = self.lock();
    // A shared pointer elsewhere can keep a destroyed component in memory, so a successful lock is
    // not enough.
    if (s && !s->destroyed()) (s.get()->*fn)();
  });
}

}  // namespace

// Only the native ids are set here; the banner, interstitial and rewarded ids arrive as arguments
// of the init and request calls.
AdsManager::AdsManager()
    : nativeAdID(adconfig::kRunNativeSmallId),
      MediumNativeAdID(adconfig::kRunNativeMediumId),
      largeNativeAdID(adconfig::kRunNativeLargeId) {}

// Copies the settings and the pending-show flag, but no advert handles, handler ids or
// registration flag. The copy's onDestroy() therefore cannot tear down its source's adverts. A new
// setting needs a line here to be copied.
AdsManager::AdsManager(const AdsManager& o)
    : sb::Component(o),
      showZeltoInsterstitial(o.showZeltoInsterstitial),
      rewardedVideoID(o.rewardedVideoID),
      nativeAdID(o.nativeAdID),
      MediumNativeAdID(o.MediumNativeAdID),
      largeNativeAdID(o.largeNativeAdID),
      Nativeheight(o.Nativeheight),
      Nativewidth(o.Nativewidth),
      mediumNativeheight(o.mediumNativeheight),
      mediumNativewidth(o.mediumNativewidth),
      largeNativeheight(o.largeNativeheight),
      largeNativewidth(o.largeNativewidth),
      smallADPos(o.smallADPos),
      mediumAdPos(o.mediumAdPos),
      largeAdPos(o.largeAdPos),
      smallAdOnce(o.smallAdOnce),
      mediumAdOnce(o.mediumAdOnce),
      largeAdOnce(o.largeAdOnce) {}

// ---- The kept instance ----

AdsManager& AdsManager::Instance() {
  if (_instance.alive()) return _instance.get();
  sb::Ref<AdsManager> found = sb::findFirst<AdsManager>();
  if (!found) {
    sb::logLine("AdsManager: none in the loaded scenes; made one on \"AdsManager\"");
    found = sb::Object::create("AdsManager").add<AdsManager>();
  }
  // Claimed here because onCreate() may not have run yet for a manager found in a scene. When it
  // does run, it meets itself in _instance and returns instead of taking itself for a duplicate.
  _instance.set(found.get());
  found->object().keepAcrossLoads();
  return _instance.get();
}

// Unlike Instance(), this never makes a manager, so it can be asked without side effects.
bool AdsManager::hasInstance() {
  return _instance.alive();
}

void AdsManager::onCreate() {
  if (!_instance.alive()) {
    _instance.set(*this);
    object().keepAcrossLoads();
    return;
  }
  if (&_instance.get() == this) return;  // found by Instance() before its creation
  // Set before the destroy call because onDestroy() reads it and leaves the clean-up to the kept
  // manager. The whole object goes, including its other components.
  duplicate_ = true;
  sb::logLine("AdsManager: one is kept already; the object \"" + object().name() +
              "\" is destroyed");
  sb::Object::destroy(object());
}

void AdsManager::onDestroy() {
  if (duplicate_) return;
  // Once removed a handler is not running and never runs again, so no handler on
  // the worker is left holding this manager.
  for (sb::ads::HandlerId id : rewardedHandlers_) rewardBasedVideo.removeHandler(id);
  rewardedHandlers_.clear();
  for (sb::ads::HandlerId id : interstitialHandlers_) interstitial.removeHandler(id);
  interstitialHandlers_.clear();
  if (interstitial.valid()) interstitial.destroy();
  if (bannerView.valid()) bannerView.destroy();
}

// Handlers capture this weak reference, since a shared one would keep the manager alive as long as
// the SDK held the handler. It needs an object already owned by a shared_ptr, so it cannot be
// called from the constructor.
std::weak_ptr<AdsManager> AdsManager::weakSelf() {
  return std::static_pointer_cast<AdsManager>(shared_from_this());
}

// ---- The top banner ----

void AdsManager::initZeltoBanner(const std::string& zeltoID) {
  sb::ads::Banner fresh = sb::ads::Banner::create(zeltoID, AdSize::banner(), AdPosition::Top);
  if (bannerView.valid()) bannerView.destroy();  // nothing could reach it again
  bannerView = fresh;
  bannerView.load(createAdRequest());
  // Hidden right after the load starts, so the banner is fetched ahead and waits for showBanner().
  hideBanner();
}

// Call after initZeltoBanner(), which creates the banner that the handle names.
void AdsManager::showBanner() {
  bannerView.show();
}

void AdsManager::hideBanner() {
  bannerView.hide();
}

// ---- The interstitial ----

void AdsManager::initZeltoInterstitial(const std::string& interstitialID) {
  sb::ads::Interstitial fresh = sb::ads::Interstitial::create(interstitialID);
  if (interstitial.valid()) interstitial.destroy();
  interstitial = fresh;
  interstitial.load(createAdRequest());
  // Both events come on the SDK's thread: the log line is written there, the rest
  // (the flag, the SDK calls) happens on the main thread.
  std::weak_ptr<AdsManager> self = weakSelf();
  // The assignment drops the ids that belonged to the replaced advert, so the list matches the
  // current interstitial, the one onDestroy() removes them from.
  interstitialHandlers_ = {
      interstitial.onClosed([self] {
        sb::logLine("interstitial closed.");
        onMainThread(self, &AdsManager::requestInterstitial);
      }),
      interstitial.onLoaded([self] { onMainThread(self, &AdsManager::interstitialLoaded); }),
  };
}

// Loads again into the same interstitial rather than creating one, so the handlers registered at
// init go on serving each later load.
void AdsManager::requestInterstitial() {
  interstitial.load(createAdRequest());
}

void AdsManager::ShowInterstitail() {
  if (interstitial.isLoaded()) {
    interstitial.show();
    return;
  }
  // Records that a show is owed: interstitialLoaded() carries it out when the load finishes,
  // unless HideZeltoInterstitial() withdraws it first.
  showZeltoInsterstitial = true;
  requestInterstitial();
}

// Cancels only a show still waiting for its load; an advert already on screen is not touched.
void AdsManager::HideZeltoInterstitial() {
  showZeltoInsterstitial = false;
}

// Unlike ShowInterstitail(), a miss leaves the flag as it is, so this call alone does not make an
// advert appear later.
void AdsManager::showZelto() {
  if (interstitial.isLoaded())
    interstitial.show();
  else
    requestInterstitial();
}

// Takes the same two steps as the registered closed handler, but both on the calling thread.
void AdsManager::zeltoClosed() {
  sb::logLine("interstitial closed.");
  requestInterstitial();
}

void AdsManager::interstitialLoaded() {
  if (!showZeltoInsterstitial) return;
  // Lowered before showing, so one request gives one show. The reload after that advert closes
  // arrives with the flag down and the new advert just stays ready.
  showZeltoInsterstitial = false;
  interstitial.show();
}

// ---- The rewarded video ----

AdRequest AdsManager::createAdRequest() {
  return AdRequest{};
}

void AdsManager::RequestRewardBasedVideo(const std::string& rewardedID) {
  rewardedVideoID = rewardedID;
  // The manager's reward is the "GetReward" mark, not coins: its advert says it
  // pays nothing.
  sb::ads::setUnitReward(rewardedID, {"coins", 0});
  rewardBasedVideo = sb::ads::RewardedVideo::instance();
  if (!rewardedRegistered_) {
    rewardedRegistered_ = true;
    std::weak_ptr<AdsManager> self = weakSelf();
    auto plain = [self](void (AdsManager::*fn)()) {
      return [self, fn] {
        if (auto s = self.lock()) (s.get()->*fn)();
      };
    };
    const sb::ads::RewardedVideo& rv = rewardBasedVideo;
    rewardedHandlers_ = {
        rv.onLoaded(plain(&AdsManager::HandleRewardBasedVideoLoaded)),
        rv.onFailedToLoad([self](const std::string& message) {
          if (auto s = self.lock()) s->HandleRewardBasedVideoFailedToLoad(message);
        }),
        rv.onOpened(plain(&AdsManager::HandleRewardBasedVideoOpened)),
        rv.onStarted(plain(&AdsManager::HandleRewardBasedVideoStarted)),
        rv.onRewarded([self](const sb::ads::Reward& reward) {
          if (auto s = self.lock()) s->HandleRewardBasedVideoRewarded(reward);
        }),
        rv.onClosed([self] {
          sb::logLine("HandleRewardBasedVideoClosed event received");
          onMainThread(self, &AdsManager::reloadRewarded);
        }),
    };
  }
  rewardBasedVideo.load(createAdRequest(), rewardedID);
}

void AdsManager::ShowRewardBasedVideo() {
  if (rewardBasedVideo.isLoaded()) {
    rewardBasedVideo.show();
    return;
  }
  // The finished load is only logged, so the video does not open by itself: the caller has to ask
  // again.
  RequestRewardBasedVideo(rewardedVideoID);
  sb::logLine("Reward based video ad is not ready yet.");
}

void AdsManager::reloadRewarded() {
  RequestRewardBasedVideo(rewardedVideoID);
}

void AdsManager::HandleRewardBasedVideoLoaded() {
  sb::logLine("HandleRewardBasedVideoLoaded event received.");
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  sb::logLine("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() {
  sb::logLine("HandleRewardBasedVideoOpened event received");
}

void AdsManager::HandleRewardBasedVideoStarted() {
  sb::logLine("HandleRewardBasedVideoStarted event received");
}

// Reloads directly, so it belongs on the main thread; the registered closed handler posts that
// step instead.
void AdsManager::HandleRewardBasedVideoClosed() {
  sb::logLine("HandleRewardBasedVideoClosed event received");
  reloadRewarded();
}

void AdsManager::HandleRewardBasedVideoRewarded(const sb::ads::Reward& reward) {
  sb::logLine("HandleRewardBasedVideoRewarded event received for " + amountText(reward.amount) +
              " " + reward.type);
  // The amount and type go to the log only; what is earned here does not depend on them.
  rewards::earnRewardFlag();
}

// ---- The video ad network ----

void AdsManager::InitQuilmadd(const std::string& _quilmid) {
  // If the network is already running, for instance started by the ad service, the id given here
  // is ignored.
  if (!video::isInitialized()) video::initialize(_quilmid, false);
}

void AdsManager::ShowQuilmADS() {
  if (video::isReady()) video::show();
}

void AdsManager::showQuilm() {
  ShowQuilmADS();
}

// Prefers the video. With neither advert ready, ShowInterstitail() raises the pending flag, so an
// interstitial may still appear once loaded.
void AdsManager::showQuilmZelto() {
  if (video::isReady())
    video::show();
  else
    ShowInterstitail();
}

// Prefers the interstitial. Falling back to the video also requests an interstitial for a later
// call; with neither ready, nothing is shown or requested.
void AdsManager::ShowZeltoQuilm() {
  if (interstitial.isLoaded()) {
    interstitial.show();
  } else if (video::isReady()) {
    ShowRewardedQuilmADS();
    requestInterstitial();
  }
}

void AdsManager::showRewardedQuilm() {
  // Checking here as well keeps the failure line of ShowRewardedQuilmADS() out of the log.
  if (video::isReady()) ShowRewardedQuilmADS();
}

void AdsManager::ShowRewardedQuilmADS() {
  if (!video::isReady()) {
    sb::logLine("QuilmAD Failed to Fetch");
    return;
  }
  // The callback is a static member and holds no manager, so it does not depend on this one
  // outliving the video.
  video::show(&AdsManager::HandleShowResult);
}

// Any result but Finished is logged as no award. Nothing is earned here, unlike in
// HandleRewardBasedVideoRewarded().
void AdsManager::HandleShowResult(video::ShowResult result) {
  std::string name = video::resultName(result);
  sb::logLine(name);
  if (result == video::ShowResult::Finished)
    sb::logLine("Watched full Video . Result was :: " + name);
  else
    sb::logLine("No award given. Result was :: " + name);
}

// ---- Registration ----

SB_REFLECT(AdsManager) {
  r.readOnly("rewardBasedVideo", [](const AdsManager& m) -> std::string {
    return m.rewardBasedVideo.valid() ? "rewarded video" : "null";
  });
  r.readOnly("_instance", [](const AdsManager&) -> std::string {
    // Empty means no manager was ever set, while destroyed means the last one is gone. Both are
    // ruled out before the dereference.
    if (_instance.empty()) return "null";
    if (!_instance.alive()) return "destroyed";
    return _instance->object().name();
  });
  r.readOnly("interstitial", [](const AdsManager& m) {
    return handleText(m.interstitial.valid(), "interstitial", m.interstitial.id());
  });
  r.readOnly("bannerView", [](const AdsManager& m) {
    return handleText(m.bannerView.valid(), "banner", m.bannerView.id());
  });
  r.readOnly("BannerAtLeft",
             [](const AdsManager&) -> std::string { return BannerAtLeft ? "true" : "false"; });
  r.field("showZeltoInsterstitial", &AdsManager::showZeltoInsterstitial);
  r.field("rewardedVideoID", &AdsManager::rewardedVideoID);
  r.field("nativeAdID", &AdsManager::nativeAdID);
  r.field("MediumNativeAdID", &AdsManager::MediumNativeAdID);
  r.field("largeNativeAdID", &AdsManager::largeNativeAdID);
  r.field("Nativeheight", &AdsManager::Nativeheight);
  r.field("Nativewidth", &AdsManager::Nativewidth);
  r.field("mediumNativeheight", &AdsManager::mediumNativeheight);
  r.field("mediumNativewidth", &AdsManager::mediumNativewidth);
  r.field("largeNativeheight", &AdsManager::largeNativeheight);
  r.field("largeNativewidth", &AdsManager::largeNativewidth);
  r.readOnly("smallADPos", [](const AdsManager& m) { return positionName(m.smallADPos); });
  r.readOnly("mediumAdPos", [](const AdsManager& m) { return positionName(m.mediumAdPos); });
  r.readOnly("largeAdPos", [](const AdsManager& m) { return positionName(m.largeAdPos); });
  r.field("smallAdOnce", &AdsManager::smallAdOnce);
  r.field("mediumAdOnce", &AdsManager::mediumAdOnce);
  r.field("largeAdOnce", &AdsManager::largeAdOnce);
  // Not a field of the manager: whether its banner is on screen now (shown and
  // loaded), for scenarios and tests.
  r.readOnly("bannerOnScreen", [](const AdsManager& m) -> std::string {
    // Compares handles, so a banner of the ad service on screen does not count as this one.
    for (const auto& v : sb::ads::visibleBanners())
      if (v.banner == m.bannerView) return "true";
    return "false";
  });

  // Calls that need an ad id are not offered as operations, so the manager must be set up by code
  // before these are used.
  r.op("showBanner", &AdsManager::showBanner);
  r.op("hideBanner", &AdsManager::hideBanner);
  r.op("requestInterstitial", &AdsManager::requestInterstitial);
  r.op("ShowInterstitail", &AdsManager::ShowInterstitail);
  r.op("HideZeltoInterstitial", &AdsManager::HideZeltoInterstitial);
  r.op("showZelto", &AdsManager::showZelto);
  r.op("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo);
  r.op("ShowQuilmADS", &AdsManager::ShowQuilmADS);
  r.op("showQuilm", &AdsManager::showQuilm);
  r.op("showQuilmZelto", &AdsManager::showQuilmZelto);
  r.op("ShowZeltoQuilm", &AdsManager::ShowZeltoQuilm);
  r.op("showRewardedQuilm", &AdsManager::showRewardedQuilm);
  r.op("ShowRewardedQuilmADS", &AdsManager::ShowRewardedQuilmADS);
}

}  // namespace seabed
