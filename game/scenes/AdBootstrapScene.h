// The ad bootstrap's part of the first scene: the kept ad manager, the bootstrap
// that sets it up once per run, and the button that plays the manager's rewarded
// video. Wiring: docs/scenes.md ("mainmenu").
#pragma once

#include "engine/core/Core.h"
#include "game/scenes/FrontendUi.h"

namespace seabed {

class adInitialize;

// Root objects "AdsManager" (AdsManager) and "AdBootstrap" (adInitialize).
adInitialize& addAdBootstrap();
// "WatchAd" on `canvas` under the coin badge: requestZeltoRewarded, then
// showZeltoRewarded (the first press loads the video, a press once it has loaded
// plays it).
void addRewardedVideoButton(fe::ScreenKit& kit, sb::Object canvas, adInitialize& bootstrap);

}  // namespace seabed
