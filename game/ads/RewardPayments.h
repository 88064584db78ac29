// Rewards the ad network reports, paid into the stored progress exactly once and
// on disk before the report returns.
//
// The SDK raises its reward events on its own worker thread (on a phone, on
// whichever thread its callbacks run), and takes the reward as delivered once the
// event has been handled. So the payment is made there and then, and flushed: a
// kill right after the event cannot lose it. The coins are an addition to the
// balance (sb::prefs::addInt), as every spend of them is, so a screen's unlock on
// the main thread and a reward arriving meanwhile both count, and another copy of
// the game on the same folder keeps its own.
#pragma once

#include <cstdint>

namespace seabed::rewards {

// Any thread. Adds `coins` (the ad service's rewarded video: 50) to "coins" (the
// balance saturates instead of wrapping round) and flushes the store.
void earnCoins(int32_t coins);
// Any thread. Stores "true" under "GetReward" (the ad manager's rewarded video)
// and flushes the store.
void earnRewardFlag();

}  // namespace seabed::rewards
