// The "+50" rewarded-video button of the showrooms and level selections, made
// with the menus' kit: a coin and "+50", greyed while no video is loaded, with its
// RewardedCoins on the button's object ("WatchAd"). With `badge` it also makes a
// coin badge ("Coins") whose amount the button's component refreshes every frame,
// for screens without a balance of their own.
#pragma once

#include <optional>

#include "game/frontend/RewardedCoins.h"
#include "game/scenes/FrontendUi.h"

namespace seabed {

RewardedCoins& addRewardedButton(fe::ScreenKit& kit, sb::Object parent, const fe::Place& button,
                                 std::optional<fe::Place> badge = {});

}  // namespace seabed
