// The ad bootstrap: sets up the kept ad manager (AdsManager) once per run, in the
// first scene that holds one, and offers the manager's operations to buttons and
// timed calls. Every scene that holds one also gets its time scale reset to 1 when
// it is created.
//
// Set-up, in this order: the top banner (created hidden), the interstitial (its
// first load), the video ad network; 0.5 s of game time later showZeltoBanner puts
// the banner up, where it stays across scene loads.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ads/AdSdk.h"
#include "engine/core/Core.h"

namespace seabed {

class adInitialize : public sb::Component {
  SB_COMPONENT(adInitialize)

 public:
  // The ids come from the build's ad settings (AdConfig.h); a scene may store others.
  adInitialize();

  // Native placements: configuration only, passed nowhere.
  std::string smallNativeID;
  int32_t smallheight = 80;
  int32_t smallwidth = 280;
  std::string mediumNativeID;
  int32_t mediumheight = 132;
  int32_t mediumwidth = 280;
  std::string largeNativeID;
  int32_t largeheight = 250;
  int32_t largewidth = 280;
  // True until the manager has been set up in this run; only ever cleared.
  static bool initializeOnce;
  sb::ads::AdPosition smallNativePosition = sb::ads::AdPosition::Bottom;
  sb::ads::AdPosition mediumNativePosition = sb::ads::AdPosition::Bottom;
  sb::ads::AdPosition largeNativePosition = sb::ads::AdPosition::Bottom;

  // Each calls the kept manager (AdsManager::Instance()).
  void hideInterstitial();       // HideZeltoInterstitial
  void requestZeltoRewarded();   // RequestRewardBasedVideo(zeltoRewardedVideo)
  void showZeltoRewarded();      // ShowRewardBasedVideo
  void showZeltoBanner();        // showBanner
  void hideZeltoBanner();        // hideBanner
  void showZeltoInterstitial();  // ShowInterstitail
  void showQuilmAD();            // ShowQuilmADS
  void showTrandelAD();          // nothing: this placement has no advert in this version

  void onCreate() override;

 private:
  std::string BannerId;            // the manager's top banner
  std::string InterstitialId;      // the manager's interstitial
  std::string quilmid;             // the video ad network's game id
  std::string zeltoRewardedVideo;  // the manager's rewarded video
};

}  // namespace seabed
