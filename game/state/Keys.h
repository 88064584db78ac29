// The keys the game keeps in the preference store. Every screen and trigger reads
// and writes these by name; an absent integer key reads 0.
#pragma once

#include <string>

namespace seabed::keys {

inline constexpr const char* kCoins = "coins";                 // coin balance
inline constexpr const char* kSelectedCar = "selectedCar";     // chosen car index
inline constexpr const char* kLevelNum = "levelnum";           // level chosen, first set
inline constexpr const char* kLevelNumB = "level_num";         // level chosen, second set
inline constexpr const char* kUnlockedLevels = "unlocked_levels";  // frontier U: level n open when U >= n
inline constexpr const char* kControls = "controls";           // control mode code 0, 1, 2
inline constexpr const char* kAudio = "audio";                 // 0 sound on, 1 muted
inline constexpr const char* kGetReward = "GetReward";         // text "true" once the ad manager paid

// "lockedcar1" to "lockedcar5": 1 once car N is unlocked. Car 0 has no key.
inline std::string lockedCar(int n) { return "lockedcar" + std::to_string(n); }

// Clear rewards.
inline constexpr int kClearRewardFirstSet = 400;
inline constexpr int kClearRewardSecondSet = 4000;
inline constexpr int kRewardedVideoCoins = 50;

}  // namespace seabed::keys
