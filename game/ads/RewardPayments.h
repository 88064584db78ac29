// Rewards the ad network reports, paid into the stored progress exactly once.
//
// The SDK raises its reward events on its own worker thread (on a phone, on
// whichever thread its callbacks run). A reward is counted here at once, on that
// thread, with nothing but atomic counters; the payment itself is made on the main
// thread at the start of the next frame, where it cannot split a screen's own
// read-and-write of the coin balance (an unlock writes the lock key and the balance
// in one frame), and is flushed to disk there and then. Each counted reward is
// paid by exactly one payPending(), whichever runs first: the one posted by the
// event or the one a leaving ad component runs when it goes (so a reward counted
// during the last frame of a run is not dropped with the main thread's queue).
#pragma once

#include <cstdint>

namespace seabed::rewards {

// Any thread. Counts `coins` (the ad service's rewarded video: 50) to add to
// "coins", and asks the main thread to pay.
void earnCoins(int32_t coins);
// Any thread. Counts that "GetReward" is to read "true" (the ad manager's rewarded
// video), and asks the main thread to pay.
void earnRewardFlag();
// Main thread. Pays everything counted so far (the balance saturates instead of
// wrapping round) and flushes the store at once when anything was paid. Returns
// the coins it added.
int64_t payPending();
// Coins counted and not yet paid (tests).
int64_t pendingCoins();

}  // namespace seabed::rewards
