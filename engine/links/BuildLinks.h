// The links this build of the game opens: its own store page, the developer's
// pages and the other games it advertises. Placeholder values of our own; a store
// build replaces them here.
#pragma once

#include <string_view>

namespace sb::links::build {

inline constexpr std::string_view ownStorePageLink = "market://details?id=com.example.seabed";
inline constexpr std::string_view developerPageLinkA = "https://example.com/seabed/developer";
inline constexpr std::string_view developerPageLinkB =
    "market://search?q=pub:Example%20Seabed%20Studio";
inline constexpr std::string_view rateLinkB = "market://details?id=com.example.seabed";
inline constexpr std::string_view otherGameLink1 = "https://example.com/seabed/games/1";
inline constexpr std::string_view otherGameLink2 = "https://example.com/seabed/games/2";
inline constexpr std::string_view otherGameLink3 = "https://example.com/seabed/games/3";
inline constexpr std::string_view otherGameLink4 = "https://example.com/seabed/games/4";
inline constexpr std::string_view otherGameLink5 = "https://example.com/seabed/games/5";
inline constexpr std::string_view otherGameLink6 = "https://example.com/seabed/games/6";

}  // namespace sb::links::build
