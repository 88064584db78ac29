// Build settings of the adverts: the ids the ad service and the kept ad manager
// hand to the ad network SDK and to the video ad network. They are placeholders of
// this build, not secrets. The manager's ids differ from the service's, so the
// stand-ins' placeholders (which print the ad unit) tell the two apart.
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

// The kept ad manager, set up once per run by the bootstrap in the first scene.
// Its top banner, its interstitial and its rewarded video; the video ad network is
// the same game as the service's.
inline constexpr const char* kRunBannerId = "seabed-run-banner-000000001";
inline constexpr const char* kRunInterstitialId = "seabed-run-fullscreen-000000001";
inline constexpr const char* kRunRewardedId = "seabed-run-rewarded-000000001";
inline constexpr const char* kRunVideoGameId = kVideoGameId;
// The three native placements (small, medium, large): configuration only, no
// native advert is requested.
inline constexpr const char* kRunNativeSmallId = "seabed-run-native-s-000000001";
inline constexpr const char* kRunNativeMediumId = "seabed-run-native-m-000000001";
inline constexpr const char* kRunNativeLargeId = "seabed-run-native-l-000000001";

}  // namespace seabed::adconfig
