#include "game/ads/RewardPayments.h"

#include <atomic>

#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "game/state/Keys.h"

namespace seabed::rewards {
namespace {

std::atomic<int64_t> owedCoins{0};
std::atomic<bool> owedFlag{false};

}  // namespace

void earnCoins(int32_t coins) {
  owedCoins.fetch_add(coins);
  sb::postToMainThread([] { payPending(); });
}

void earnRewardFlag() {
  owedFlag.store(true);
  sb::postToMainThread([] { payPending(); });
}

int64_t payPending() {
  // exchange takes each counted reward exactly once: a payment posted later finds
  // nothing left and writes nothing.
  int64_t coins = owedCoins.exchange(0);
  bool flag = owedFlag.exchange(false);
  if (coins != 0)
    sb::prefs::setInt(keys::kCoins, keys::addClamped(sb::prefs::getInt(keys::kCoins), coins));
  if (flag) sb::prefs::setString(keys::kGetReward, keys::kRewardPaid);
  if (coins != 0 || flag) sb::prefs::flush();
  return coins;
}

int64_t pendingCoins() {
  return owedCoins.load();
}

}  // namespace seabed::rewards
