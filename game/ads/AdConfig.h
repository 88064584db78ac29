// Build settings of the ad service: the ids it hands to the ad network SDK and to
// the video ad network. They are placeholders of this build, not secrets; the game
// writes none of them to its log.
#pragma once

namespace seabed::adconfig {

// Application id of the ad network. Held by the service, passed nowhere.
inline constexpr const char* kAppId = "seabed-app-000000001";
// The one ad unit every banner slot uses.
inline constexpr const char* kBannerId = "seabed-banner-000000001";
// Ad unit of the full-screen advert.
inline constexpr const char* kInterstitialId = "seabed-fullscreen-000000001";
// Ad unit of the rewarded video.
inline constexpr const char* kRewardedId = "seabed-rewarded-000000001";
// Game id of the video ad network.
inline constexpr const char* kVideoGameId = "5550001";

}  // namespace seabed::adconfig
