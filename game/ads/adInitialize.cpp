/*
 * Passes a scene's ad ids to the kept ad manager and forwards button and timed calls to it. The
 * three set-up calls run once per run, guarded by a class-wide flag, while the time scale is reset
 * on each creation. The forwarding methods hold no state of their own: each fetches the manager
 * again, so they act on the same adverts whichever scene's component is used.
 */
#include "game/ads/adInitialize.h"

#include "game/ads/AdConfig.h"
#include "game/ads/AdsManager.h"

namespace seabed {

bool adInitialize::initializeOnce = true;

adInitialize::adInitialize()
    : smallNativeID(adconfig::kRunNativeSmallId),
      mediumNativeID(adconfig::kRunNativeMediumId),
      largeNativeID(adconfig::kRunNativeLargeId),
      BannerId(adconfig::kRunBannerId),
      InterstitialId(adconfig::kRunInterstitialId),
      quilmid(adconfig::kRunVideoGameId),
      zeltoRewardedVideo(adconfig::kRunRewardedId) {}

void adInitialize::onCreate() {
  // Comes before the early return so that later scenes get it too. The banner delay below counts
  // game time, which would stand still at a scale of 0.
  sb::time::setTimeScale(1);
  if (!initializeOnce) return;
  initializeOnce = false;
  AdsManager::BannerAtLeft = true;
  // Each step fetches the manager afresh; the first fetch finds and keeps it.
  AdsManager::Instance().initZeltoBanner(BannerId);
  AdsManager::Instance().initZeltoInterstitial(InterstitialId);
  AdsManager::Instance().InitQuilmadd(quilmid);
  // The manager creates its banner hidden, so without this timed call it would stay unseen. The
  // method is named by a string, which has to stay in step with the operation registered below.
  invoke("showZeltoBanner", 0.5f);
}

// Cancels only a show that is still waiting for its load.
void adInitialize::hideInterstitial() {
  AdsManager::Instance().HideZeltoInterstitial();
}
void adInitialize::requestZeltoRewarded() {
  AdsManager::Instance().RequestRewardBasedVideo(zeltoRewardedVideo);
}
// A video that is not ready is requested again with the ad unit the manager remembers, not with
// this component's id, so requestZeltoRewarded has to come first.
void adInitialize::showZeltoRewarded() {
  AdsManager::Instance().ShowRewardBasedVideo();
}
void adInitialize::showZeltoBanner() {
  AdsManager::Instance().showBanner();
}
void adInitialize::hideZeltoBanner() {
  AdsManager::Instance().hideBanner();
}
void adInitialize::showZeltoInterstitial() {
  AdsManager::Instance().ShowInterstitail();
}
void adInitialize::showQuilmAD() {
  AdsManager::Instance().ShowQuilmADS();
}
void adInitialize::showTrandelAD() {}

SB_REFLECT(adInitialize) {
  r.field("BannerId", &adInitialize::BannerId);
  r.field("InterstitialId", &adInitialize::InterstitialId);
  r.field("quilmid", &adInitialize::quilmid);
  r.field("zeltoRewardedVideo", &adInitialize::zeltoRewardedVideo);
  r.field("smallNativeID", &adInitialize::smallNativeID);
  r.field("smallheight", &adInitialize::smallheight);
  r.field("smallwidth", &adInitialize::smallwidth);
  r.field("mediumNativeID", &adInitialize::mediumNativeID);
  r.field("mediumheight", &adInitialize::mediumheight);
  r.field("mediumwidth", &adInitialize::mediumwidth);
  r.field("largeNativeID", &adInitialize::largeNativeID);
  r.field("largeheight", &adInitialize::largeheight);
  r.field("largewidth", &adInitialize::largewidth);
  r.readOnly("initializeOnce",
             [](const adInitialize&) -> std::string { return initializeOnce ? "true" : "false"; });
  r.readOnly("smallNativePosition",
             [](const adInitialize& a) { return positionName(a.smallNativePosition); });
  r.readOnly("mediumNativePosition",
             [](const adInitialize& a) { return positionName(a.mediumNativePosition); });
  r.readOnly("largeNativePosition",
             [](const adInitialize& a) { return positionName(a.largeNativePosition); });

  r.op("hideInterstitial", &adInitialize::hideInterstitial);
  r.op("requestZeltoRewarded", &adInitialize::requestZeltoRewarded);
  r.op("showZeltoRewarded", &adInitialize::showZeltoRewarded);
  r.op("showZeltoBanner", &adInitialize::showZeltoBanner);
  r.op("hideZeltoBanner", &adInitialize::hideZeltoBanner);
  r.op("showZeltoInterstitial", &adInitialize::showZeltoInterstitial);
  r.op("showQuilmAD", &adInitialize::showQuilmAD);
  r.op("showTrandelAD", &adInitialize::showTrandelAD);
}

}  // namespace seabed
