// The ad service: banners in eleven fixed slots, one full-screen advert with the
// video ad network as its fallback, and the rewarded video that pays coins.
//
// One service lives per scene; screens reach the live one through ADS::_instance
// and call its operations on the main thread. A second ADS created while one is
// live removes itself (the component only; its object stays).
//
// The rewarded-video events arrive on the ad SDK's worker thread. The handlers log
// there, and the reward is paid there as an addition to "coins" and flushed before
// the event returns (RewardPayments.h); the screens' spends are additions too, so
// neither can overwrite the other.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/Core.h"

namespace seabed {

class ADS : public sb::Component {
  SB_COMPONENT(ADS)

 public:
  ADS();
  // A copy takes the configured ids only: its slots, advert and handlers start empty.
  ADS(const ADS& o);

  // The live service (empty until the first one is created). Never cleared: after
  // its scene is gone it still names that destroyed service until a new one is made.
  static sb::Instance<ADS> _instance;

  // Configured ids (set at construction from AdConfig.h).
  std::string appid;  // held only; passed nowhere

  // Banner slots; each holds the last banner requested into it.
  sb::ads::Banner bannerview;    // 320x50, bottom centre
  sb::ads::Banner bannerview1;   // 320x50, top-left
  sb::ads::Banner bannerview2;   // 320x50, top-right
  sb::ads::Banner bannerview3;   // 300x250, top-right
  sb::ads::Banner bannerview4;   // 320x50, bottom-right
  sb::ads::Banner bannerview5;   // 320x50, bottom-left
  sb::ads::Banner bannerview10;  // 320x50, top centre
  sb::ads::Banner bannerview6;   // 300x250, bottom-left
  sb::ads::Banner bannerview7;   // 320x100, top-left
  sb::ads::Banner bannerview8;   // 320x100, bottom centre
  sb::ads::Banner bannerview9;   // 320x100, top centre
  std::string bannerID;          // the ad unit of every banner slot

  sb::ads::Interstitial fullScreenAd;  // the current full-screen advert
  std::string FullScreenAdId;

  sb::ads::RewardedVideo rewardBasedVideo;  // the SDK's shared object, set at start-up

  // ---- Banner requests: create, store in the slot, load (empty request), show.
  // A banner the slot held before is taken off the screen first.
  void RequestBanner();                    // bannerview, 320x50 bottom centre
  void RequestBannerTop();                 // bannerview10, 320x50 top centre
  void RequestBannerTopLeft();             // bannerview1, 320x50 top-left
  void RequestBannerTopRight();            // bannerview2, 320x50 top-right
  void Request_Bottom_Banner_Right();      // bannerview4, 320x50 bottom-right
  void Request_Bottom_Banner_Left();       // bannerview5, 320x50 bottom-left
  void RequestBannerBARA();                // bannerview3, 300x250 top-right
  void RequestBannerBARABottomLeft();      // bannerview6, 300x250 bottom-left
  void RequestBannerchotaySEbara();        // bannerview7, 320x100 top-left
  void RequestBannerchotaySEbaraTop();     // bannerview9, 320x100 top centre
  void RequestBannerchotaySEbaraBottom();  // bannerview8, 320x100 bottom centre

  // ---- Banner hides: hide the slot's banner, which stays in the slot. An empty
  // slot: nothing happens.
  void HideBanner();                     // bannerview
  void HideBanner10();                   // bannerview10
  void HideBannerTopLeft();              // bannerview1
  void HideBannerTopRight();             // bannerview2
  void HideBannerBottomRight();          // bannerview4
  void HideBannerBottomLeft();           // bannerview5
  void HideBannerBARA();                 // bannerview3
  void HideBannerbaraleft();             // bannerview6
  void HidechotayseBADAleft();           // bannerview7
  void HidechotayseBADAleftbottom();     // bannerview8
  void HidechotayseBADAleftbottomTop();  // bannerview9

  // ---- Full-screen adverts.
  // A new interstitial in fullScreenAd, loading; the one it replaces is released.
  void RequestFullScreenAd();
  // The loaded interstitial; else a ready video advert, a new interstitial request
  // and the line "Full Screen Ad not loaded"; else nothing.
  void ShowFullScreenAd();
  // The loaded interstitial, then a request for the next one; else nothing.
  void zeltoinit();
  // A ready video advert, then the line "Full Screen Ad not loaded"; else nothing.
  void quilm_ads();
  // A ready video advert, without the line.
  void show_quilm_ads();

  // ---- Rewarded video.
  void LoadRewardBasedAd();
  // Shows the loaded video; not loaded: starts a load and shows nothing now.
  void Show_RewardBasedAd();

  // ---- Rewarded-video event handlers (registered at start-up; any thread).
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  // Adds 50 to "coins" on the main thread, flushed at once; the reward's type and
  // amount are unused.
  void HandleRewardBasedVideoRewarded(const sb::ads::Reward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  std::vector<sb::ads::Banner*> slots();  // the eleven, in declaration order
  void requestInto(sb::ads::Banner& slot, sb::ads::AdSize size, sb::ads::AdPosition position);
  static void hideSlot(const sb::ads::Banner& slot);
  // Shows the video network's advert when one is ready; true if it did.
  static bool showVideoIfReady();
  void registerHandlers();

  bool duplicate_ = false;  // removed itself at creation: takes no part
  std::vector<sb::ads::HandlerId> handlers_;
};

}  // namespace seabed
