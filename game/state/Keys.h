// The keys the game keeps in the preference store (sb::prefs), their kinds and
// the values they hold. Every screen and trigger reads and writes these by name.
//
// Every key holds a 32-bit integer except kGetReward, which holds text. An absent
// integer key reads 0 and an absent text key reads "", and 0 is a valid value of
// every key: a fresh install is 0 coins, car 0 chosen, level 0 chosen in both sets,
// only level 0 open, cars 1 to 5 locked, tilt steering and the sound on. The game
// never deletes a key and writes no version marker.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace seabed::keys {

inline constexpr const char* kCoins = "coins";                     // coin balance
inline constexpr const char* kSelectedCar = "selectedCar";         // chosen car index
inline constexpr const char* kLevelNum = "levelnum";               // level chosen, first set
inline constexpr const char* kLevelNumB = "level_num";             // level chosen, second set
inline constexpr const char* kUnlockedLevels = "unlocked_levels";  // frontier U, see levelOpen
inline constexpr const char* kControls = "controls";    // control mode code, see ControlModes.h
inline constexpr const char* kAudio = "audio";          // kSoundOn or kSoundMuted
inline constexpr const char* kGetReward = "GetReward";  // text kRewardPaid once a video paid
// The open car "selectedCar" held before browsing moved it onto a locked car: the
// car a level starts with while the chosen one is locked (see ChosenCar.h).
inline constexpr const char* kLastOpenCar = "lastOpenCar";

// What an absent integer key reads; every reader takes it as a valid value.
inline constexpr int32_t kAbsent = 0;

// "lockedcar1" to "lockedcar5": kCarUnlocked once car N is bought. Car 0 has no
// key and is always available.
inline constexpr int kFirstLockedCar = 1;
inline constexpr int kLastLockedCar = 5;
inline std::string lockedCar(int n) {
  return "lockedcar" + std::to_string(n);
}
inline constexpr int32_t kCarLocked = 0;
inline constexpr int32_t kCarUnlocked = 1;

// "audio": the listener volume is 1.0 while the sound is on and 0.0 while muted;
// other values leave it as it is.
inline constexpr int32_t kSoundOn = 0;
inline constexpr int32_t kSoundMuted = 1;

// "GetReward" after the ad manager's rewarded video paid out.
inline constexpr const char* kRewardPaid = "true";

// Level n >= 1 is open exactly when "unlocked_levels" is at least n; level 0 is
// always open. Clearing the level equal to the frontier moves it to that level + 1.
inline bool levelOpen(int32_t unlockedLevels, int level) {
  return level == 0 || (level > 0 && unlockedLevels >= level);
}

// Coins paid for the first clear of the highest open level, and per rewarded video.
inline constexpr int kClearRewardFirstSet = 400;
inline constexpr int kClearRewardSecondSet = 4000;
inline constexpr int kRewardedVideoCoins = 50;

// value + change kept inside the 32-bit range a key holds: a balance or level
// number at the end of the range stays there instead of wrapping round.
inline int32_t addClamped(int32_t value, int64_t change) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + change,
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

enum class KeyKind { Integer, Text };

struct KeyInfo {
  std::string name;
  KeyKind kind;
};

// Every key the game stores, in the order above, the five lock keys in number order.
inline std::vector<KeyInfo> allKeys() {
  std::vector<KeyInfo> out = {{kCoins, KeyKind::Integer},
                              {kSelectedCar, KeyKind::Integer},
                              {kLevelNum, KeyKind::Integer},
                              {kLevelNumB, KeyKind::Integer},
                              {kUnlockedLevels, KeyKind::Integer}};
  for (int n = kFirstLockedCar; n <= kLastLockedCar; ++n)
    out.push_back({lockedCar(n), KeyKind::Integer});
  out.push_back({kControls, KeyKind::Integer});
  out.push_back({kAudio, KeyKind::Integer});
  out.push_back({kGetReward, KeyKind::Text});
  return out;
}

}  // namespace seabed::keys
