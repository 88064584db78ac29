#include "game/ads/RewardPayments.h"

#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"

namespace seabed::rewards {

void earnCoins(int32_t coins) {
  sb::prefs::addInt(keys::kCoins, coins);
  sb::prefs::flush();
}

void earnRewardFlag() {
  sb::prefs::setString(keys::kGetReward, keys::kRewardPaid);
  sb::prefs::flush();
}

}  // namespace seabed::rewards
