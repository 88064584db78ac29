// What a showroom says when an unlock lacks coins: "needs 450 more coins" (one
// coin: "needs 1 more coin").
#pragma once

#include <cstdint>
#include <string>

namespace seabed {

inline std::string shortfallText(int64_t coins, int64_t price) {
  const int64_t n = price - coins;
  return "needs " + std::to_string(n) + (n == 1 ? " more coin" : " more coins");
}

}  // namespace seabed
