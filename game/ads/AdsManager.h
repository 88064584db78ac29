// The kept ad manager: one top banner, created hidden and shown on request; one
// interstitial that can be asked to show itself as soon as it has loaded; the ad
// network's rewarded video, whose reward is recorded as "GetReward" = "true"; and
// the video ad network, with a plain show and a show that reports how it ended.
//
// Unlike the per-scene ad service (ADS), one manager lives for the whole run:
// Instance() finds it among the loaded objects (or makes one) and keeps its object
// across scene loads, and a later scene's own AdsManager destroys its whole object
// when it is created. Only the ad bootstrap (adInitialize) calls it.
//
// Threads. Screens call it on the main thread. The SDK raises the rewarded video's
// events, the interstitial's loaded and closed events and the video network's
// result on its worker thread: the handlers write their log lines there and bring
// everything else onto the main thread (sb::postToMainThread), so no field of the
// manager is touched off the main thread. The reward goes through RewardPayments.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/ads/VideoAds.h"
#include "engine/core/Core.h"

namespace seabed {

class AdsManager : public sb::Component {
  SB_COMPONENT(AdsManager)

 public:
  AdsManager();
  // A copy takes the configuration only: no banner, advert or handlers.
  AdsManager(const AdsManager& o);

  // The shared rewarded-video object, set by the first RequestRewardBasedVideo.
  sb::ads::RewardedVideo rewardBasedVideo;

  // The kept manager. When there is none yet, the first AdsManager among the loaded
  // objects becomes it; with none there either, one is made on a new object
  // "AdsManager" (one log line). Its object is kept across scene loads.
  static AdsManager& Instance();
  // Whether a live manager is kept (does not look for one).
  static bool hasInstance();

  sb::ads::Interstitial interstitial;  // made by initZeltoInterstitial, reused for every load
  sb::ads::Banner bannerView;          // the one banner, made by initZeltoBanner
  // Set by the bootstrap; nothing reads it: the banner sits at the top centre.
  static bool BannerAtLeft;
  bool showZeltoInsterstitial = false;  // pending show: show the interstitial once loaded
  std::string rewardedVideoID;          // the last RequestRewardBasedVideo's ad unit

  // Native placements (small, medium, large): configuration only, read by nothing.
  std::string nativeAdID;
  std::string MediumNativeAdID;
  std::string largeNativeAdID;
  int32_t Nativeheight = 80;
  int32_t Nativewidth = 280;
  int32_t mediumNativeheight = 132;
  int32_t mediumNativewidth = 280;
  int32_t largeNativeheight = 250;
  int32_t largeNativewidth = 280;
  sb::ads::AdPosition smallADPos = sb::ads::AdPosition::Bottom;
  sb::ads::AdPosition mediumAdPos = sb::ads::AdPosition::Bottom;
  sb::ads::AdPosition largeAdPos = sb::ads::AdPosition::Bottom;
  bool smallAdOnce = true;
  bool mediumAdOnce = true;
  bool largeAdOnce = true;

  // ---- The top banner (320x50, top centre).
  // Creates it with zeltoID, loads it (empty request) and hides it. A banner made
  // earlier is destroyed first.
  void initZeltoBanner(const std::string& zeltoID);
  void showBanner();
  void hideBanner();

  // ---- The interstitial.
  // Creates it with interstitialID and loads it, then registers the closed and the
  // loaded handler. One made earlier is destroyed first.
  void initZeltoInterstitial(const std::string& interstitialID);
  // Loads the same interstitial again (empty request).
  void requestInterstitial();
  // Shows it when loaded; otherwise sets the pending show and loads it.
  void ShowInterstitail();
  // Clears the pending show: a loading interstitial no longer shows itself.
  void HideZeltoInterstitial();
  // Shows it when loaded; otherwise loads it, without the pending show.
  void showZelto();
  // Closed handler: logs "interstitial closed." and loads the next advert.
  void zeltoClosed();

  // ---- The rewarded video.
  // Remembers the ad unit, fetches the shared object, registers the six handlers
  // on the manager's first call only, then loads (empty request).
  void RequestRewardBasedVideo(const std::string& rewardedID);
  static sb::ads::AdRequest createAdRequest();
  // Shows it when loaded; otherwise requests it again with rewardedVideoID and logs
  // "Reward based video ad is not ready yet."
  void ShowRewardBasedVideo();

  // ---- The video ad network.
  // Initialises it with _quilmid (test mode off) unless it already is.
  void InitQuilmadd(const std::string& _quilmid);
  void ShowQuilmADS();  // its advert when ready; otherwise nothing
  void showQuilm();     // the same
  // Video network first, else the interstitial with the pending show.
  void showQuilmZelto();
  // A loaded interstitial first, else the video network's reporting show and a new
  // interstitial load, else nothing.
  void ShowZeltoQuilm();
  // The reporting show when the video network is ready; otherwise nothing.
  void showRewardedQuilm();
  // Not ready: logs "QuilmAD Failed to Fetch". Ready: shows with a result callback
  // that logs the result's name, then "Watched full Video . Result was :: NAME" or
  // "No award given. Result was :: NAME". Pays nothing.
  void ShowRewardedQuilmADS();
  // The result callback, shared by every show (any thread; logs only).
  static void HandleShowResult(sb::ads::video::ShowResult result);

  // ---- Rewarded-video handlers (any thread).
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  // Logs, then requests the next video with rewardedVideoID (on the main thread).
  void HandleRewardBasedVideoClosed();
  // Logs the amount and type; "GetReward" := "true", flushed (on the main thread,
  // at the start of the next frame). Pays no coins.
  void HandleRewardBasedVideoRewarded(const sb::ads::Reward& reward);

  void onCreate() override;
  void onDestroy() override;

 private:
  std::weak_ptr<AdsManager> weakSelf();
  void interstitialLoaded();
  void reloadRewarded();

  static sb::Instance<AdsManager> _instance;
  bool duplicate_ = false;           // a later copy: its object is being destroyed
  bool rewardedRegistered_ = false;  // the six rewarded handlers are on the shared object
  std::vector<sb::ads::HandlerId> rewardedHandlers_;
  std::vector<sb::ads::HandlerId> interstitialHandlers_;
};

}  // namespace seabed
