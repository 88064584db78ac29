#include "game/ads/ADS.h"

#include <cstdint>
#include <memory>

#include "engine/ads/VideoAds.h"
#include "game/ads/AdConfig.h"
#include "game/ads/RewardPayments.h"
#include "game/state/Keys.h"

namespace seabed {

using sb::ads::AdPosition;
using sb::ads::AdRequest;
using sb::ads::AdSize;
using sb::ads::Banner;

sb::Instance<ADS> ADS::_instance;

namespace {

constexpr AdSize kStandard = AdSize::banner();  // 320x50
constexpr AdSize kLarge{300, 250};
constexpr AdSize kWide{320, 100};

constexpr const char* kNotLoaded = "Full Screen Ad not loaded";

std::string bannerText(const Banner& b) {
  return b.valid() ? "banner " + std::to_string(b.id()) : "null";
}

}  // namespace

ADS::ADS()
    : appid(adconfig::kAppId),
      bannerID(adconfig::kBannerId),
      FullScreenAdId(adconfig::kInterstitialId) {}

ADS::ADS(const ADS& o)
    : sb::Component(o), appid(o.appid), bannerID(o.bannerID), FullScreenAdId(o.FullScreenAdId) {}

// ---- Life cycle ----

void ADS::onCreate() {
  if (_instance.alive()) {
    duplicate_ = true;
    sb::logLine("ADS: an ad service is already live; the one on \"" + object().name() +
                "\" removes itself");
    destroy();
    return;
  }
  _instance.set(*this);
}

void ADS::onStart() {
  if (duplicate_) return;
  RequestFullScreenAd();
  sb::ads::video::initialize(adconfig::kVideoGameId, false);
  rewardBasedVideo = sb::ads::RewardedVideo::instance();
  LoadRewardBasedAd();  // before the handlers exist, so its result is not logged here
  registerHandlers();
}

void ADS::onDestroy() {
  // Once removed, a handler is not running and never runs again, so nothing of this
  // service is reached from the worker after this.
  for (sb::ads::HandlerId id : handlers_) rewardBasedVideo.removeHandler(id);
  handlers_.clear();
  // The banners and the advert belong to this service and go with its scene: left
  // behind, the next screen would show them with nothing able to take them down.
  for (Banner* slot : slots())
    if (slot->valid()) slot->destroy();
  if (fullScreenAd.valid()) fullScreenAd.destroy();
}

std::vector<Banner*> ADS::slots() {
  return {&bannerview,   &bannerview1, &bannerview2, &bannerview3, &bannerview4, &bannerview5,
          &bannerview10, &bannerview6, &bannerview7, &bannerview8, &bannerview9};
}

void ADS::registerHandlers() {
  // The handlers hold the service weakly: the removal in onDestroy is what ends them.
  std::weak_ptr<ADS> self = std::static_pointer_cast<ADS>(shared_from_this());
  auto plain = [self](void (ADS::*fn)()) {
    return [self, fn] {
      if (auto s = self.lock()) (s.get()->*fn)();
    };
  };
  const sb::ads::RewardedVideo& rv = rewardBasedVideo;
  handlers_.push_back(rv.onLoaded(plain(&ADS::HandleRewardBasedVideoLoaded)));
  handlers_.push_back(rv.onFailedToLoad([self](const std::string& message) {
    if (auto s = self.lock()) s->HandleRewardBasedVideoFailedToLoad(message);
  }));
  handlers_.push_back(rv.onOpened(plain(&ADS::HandleRewardBasedVideoOpened)));
  handlers_.push_back(rv.onStarted(plain(&ADS::HandleRewardBasedVideoStarted)));
  handlers_.push_back(rv.onRewarded([self](const sb::ads::Reward& reward) {
    if (auto s = self.lock()) s->HandleRewardBasedVideoRewarded(reward);
  }));
  handlers_.push_back(rv.onClosed(plain(&ADS::HandleRewardBasedVideoClosed)));
  handlers_.push_back(rv.onLeftApplication(plain(&ADS::HandleRewardBasedVideoLeftApplication)));
}

// ---- Banners ----

void ADS::requestInto(Banner& slot, AdSize size, AdPosition position) {
  Banner fresh = Banner::create(bannerID, size, position);
  // The slot is the only way to reach its banner: one left on screen while the slot
  // moves on could never be taken down again.
  if (slot.valid()) slot.destroy();
  slot = fresh;
  slot.load(AdRequest{});
  slot.show();
}

void ADS::hideSlot(const Banner& slot) {
  if (slot.valid()) slot.hide();
}

void ADS::RequestBanner() {
  requestInto(bannerview, kStandard, AdPosition::Bottom);
}
void ADS::RequestBannerTop() {
  requestInto(bannerview10, kStandard, AdPosition::Top);
}
void ADS::RequestBannerTopLeft() {
  requestInto(bannerview1, kStandard, AdPosition::TopLeft);
}
void ADS::RequestBannerTopRight() {
  requestInto(bannerview2, kStandard, AdPosition::TopRight);
}
void ADS::Request_Bottom_Banner_Right() {
  requestInto(bannerview4, kStandard, AdPosition::BottomRight);
}
void ADS::Request_Bottom_Banner_Left() {
  requestInto(bannerview5, kStandard, AdPosition::BottomLeft);
}
void ADS::RequestBannerBARA() {
  requestInto(bannerview3, kLarge, AdPosition::TopRight);
}
void ADS::RequestBannerBARABottomLeft() {
  requestInto(bannerview6, kLarge, AdPosition::BottomLeft);
}
void ADS::RequestBannerchotaySEbara() {
  requestInto(bannerview7, kWide, AdPosition::TopLeft);
}
void ADS::RequestBannerchotaySEbaraTop() {
  requestInto(bannerview9, kWide, AdPosition::Top);
}
void ADS::RequestBannerchotaySEbaraBottom() {
  requestInto(bannerview8, kWide, AdPosition::Bottom);
}

void ADS::HideBanner() {
  hideSlot(bannerview);
}
void ADS::HideBanner10() {
  hideSlot(bannerview10);
}
void ADS::HideBannerTopLeft() {
  hideSlot(bannerview1);
}
void ADS::HideBannerTopRight() {
  hideSlot(bannerview2);
}
void ADS::HideBannerBottomRight() {
  hideSlot(bannerview4);
}
void ADS::HideBannerBottomLeft() {
  hideSlot(bannerview5);
}
void ADS::HideBannerBARA() {
  hideSlot(bannerview3);
}
void ADS::HideBannerbaraleft() {
  hideSlot(bannerview6);
}
void ADS::HidechotayseBADAleft() {
  hideSlot(bannerview7);
}
void ADS::HidechotayseBADAleftbottom() {
  hideSlot(bannerview8);
}
void ADS::HidechotayseBADAleftbottomTop() {
  hideSlot(bannerview9);
}

// ---- Full-screen adverts ----

void ADS::RequestFullScreenAd() {
  sb::ads::Interstitial fresh = sb::ads::Interstitial::create(FullScreenAdId);
  // Nothing can reach the replaced advert any more; the SDK may let it go (one that
  // is on screen stays there until it closes).
  if (fullScreenAd.valid()) fullScreenAd.destroy();
  fullScreenAd = fresh;
  fullScreenAd.load(AdRequest{});
}

bool ADS::showVideoIfReady() {
  if (!sb::ads::video::isReady()) return false;
  sb::ads::video::show();
  return true;
}

void ADS::ShowFullScreenAd() {
  if (fullScreenAd.valid() && fullScreenAd.isLoaded()) {
    fullScreenAd.show();
    return;
  }
  if (showVideoIfReady()) {
    RequestFullScreenAd();
    sb::logLine(kNotLoaded);
  }
}

void ADS::zeltoinit() {
  if (!fullScreenAd.valid() || !fullScreenAd.isLoaded()) return;
  fullScreenAd.show();
  RequestFullScreenAd();
}

void ADS::quilm_ads() {
  if (showVideoIfReady()) sb::logLine(kNotLoaded);
}

void ADS::show_quilm_ads() {
  showVideoIfReady();
}

// ---- Rewarded video ----

void ADS::LoadRewardBasedAd() {
  // The unit pays what the service adds, and its advert says so.
  sb::ads::setUnitReward(adconfig::kRewardedId, {"coins", keys::kRewardedVideoCoins});
  rewardBasedVideo.load(AdRequest{}, adconfig::kRewardedId);
}

void ADS::Show_RewardBasedAd() {
  if (rewardBasedVideo.isLoaded())
    rewardBasedVideo.show();
  else
    LoadRewardBasedAd();
}

void ADS::HandleRewardBasedVideoLoaded() {
  sb::logLine("HandleRewardBasedVideoLoaded event received");
}

void ADS::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  sb::logLine("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void ADS::HandleRewardBasedVideoOpened() {
  sb::logLine("HandleRewardBasedVideoOpened event received");
}

void ADS::HandleRewardBasedVideoStarted() {
  sb::logLine("HandleRewardBasedVideoStarted event received");
}

void ADS::HandleRewardBasedVideoRewarded(const sb::ads::Reward&) {
  // Raised on the SDK's thread. Each event pays once, there and then, and is on
  // disk before the SDK takes the reward as delivered.
  rewards::earnCoins(keys::kRewardedVideoCoins);
}

void ADS::HandleRewardBasedVideoClosed() {
  sb::logLine("HandleRewardBasedVideoClosed event received");
}

void ADS::HandleRewardBasedVideoLeftApplication() {
  sb::logLine("HandleRewardBasedVideoLeftApplication event received");
}

// ---- Registration ----

SB_REFLECT(ADS) {
  r.readOnly("_instance", [](const ADS&) -> std::string {
    if (_instance.empty()) return "null";
    if (!_instance.alive()) return "destroyed";
    return _instance->object().name();
  });
  r.field("appid", &ADS::appid);
  r.readOnly("bannerview", [](const ADS& a) { return bannerText(a.bannerview); });
  r.readOnly("bannerview1", [](const ADS& a) { return bannerText(a.bannerview1); });
  r.readOnly("bannerview2", [](const ADS& a) { return bannerText(a.bannerview2); });
  r.readOnly("bannerview3", [](const ADS& a) { return bannerText(a.bannerview3); });
  r.readOnly("bannerview4", [](const ADS& a) { return bannerText(a.bannerview4); });
  r.readOnly("bannerview5", [](const ADS& a) { return bannerText(a.bannerview5); });
  r.readOnly("bannerview10", [](const ADS& a) { return bannerText(a.bannerview10); });
  r.readOnly("bannerview6", [](const ADS& a) { return bannerText(a.bannerview6); });
  r.readOnly("bannerview7", [](const ADS& a) { return bannerText(a.bannerview7); });
  r.readOnly("bannerview8", [](const ADS& a) { return bannerText(a.bannerview8); });
  r.readOnly("bannerview9", [](const ADS& a) { return bannerText(a.bannerview9); });
  r.field("bannerID", &ADS::bannerID);
  r.readOnly("fullScreenAd", [](const ADS& a) -> std::string {
    return a.fullScreenAd.valid() ? "interstitial " + std::to_string(a.fullScreenAd.id()) : "null";
  });
  r.field("FullScreenAdId", &ADS::FullScreenAdId);
  r.readOnly("rewardBasedVideo", [](const ADS& a) -> std::string {
    return a.rewardBasedVideo.valid() ? "rewarded video" : "null";
  });

  r.op("RequestBanner", &ADS::RequestBanner);
  r.op("RequestBannerTop", &ADS::RequestBannerTop);
  r.op("RequestBannerTopLeft", &ADS::RequestBannerTopLeft);
  r.op("RequestBannerTopRight", &ADS::RequestBannerTopRight);
  r.op("Request_Bottom_Banner_Right", &ADS::Request_Bottom_Banner_Right);
  r.op("Request_Bottom_Banner_Left", &ADS::Request_Bottom_Banner_Left);
  r.op("RequestBannerBARA", &ADS::RequestBannerBARA);
  r.op("RequestBannerBARABottomLeft", &ADS::RequestBannerBARABottomLeft);
  r.op("RequestBannerchotaySEbara", &ADS::RequestBannerchotaySEbara);
  r.op("RequestBannerchotaySEbaraTop", &ADS::RequestBannerchotaySEbaraTop);
  r.op("RequestBannerchotaySEbaraBottom", &ADS::RequestBannerchotaySEbaraBottom);

  r.op("HideBanner", &ADS::HideBanner);
  r.op("HideBanner10", &ADS::HideBanner10);
  r.op("HideBannerTopLeft", &ADS::HideBannerTopLeft);
  r.op("HideBannerTopRight", &ADS::HideBannerTopRight);
  r.op("HideBannerBottomRight", &ADS::HideBannerBottomRight);
  r.op("HideBannerBottomLeft", &ADS::HideBannerBottomLeft);
  r.op("HideBannerBARA", &ADS::HideBannerBARA);
  r.op("HideBannerbaraleft", &ADS::HideBannerbaraleft);
  r.op("HidechotayseBADAleft", &ADS::HidechotayseBADAleft);
  r.op("HidechotayseBADAleftbottom", &ADS::HidechotayseBADAleftbottom);
  r.op("HidechotayseBADAleftbottomTop", &ADS::HidechotayseBADAleftbottomTop);

  r.op("RequestFullScreenAd", &ADS::RequestFullScreenAd);
  r.op("ShowFullScreenAd", &ADS::ShowFullScreenAd);
  r.op("zeltoinit", &ADS::zeltoinit);
  r.op("quilm_ads", &ADS::quilm_ads);
  r.op("show_quilm_ads", &ADS::show_quilm_ads);

  r.op("LoadRewardBasedAd", &ADS::LoadRewardBasedAd);
  r.op("Show_RewardBasedAd", &ADS::Show_RewardBasedAd);

  // The handlers without event data; the failed-to-load and rewarded handlers take
  // the event's message and reward and are reached only through the SDK.
  r.op("HandleRewardBasedVideoLoaded", &ADS::HandleRewardBasedVideoLoaded);
  r.op("HandleRewardBasedVideoOpened", &ADS::HandleRewardBasedVideoOpened);
  r.op("HandleRewardBasedVideoStarted", &ADS::HandleRewardBasedVideoStarted);
  r.op("HandleRewardBasedVideoClosed", &ADS::HandleRewardBasedVideoClosed);
  r.op("HandleRewardBasedVideoLeftApplication", &ADS::HandleRewardBasedVideoLeftApplication);
}

}  // namespace seabed
