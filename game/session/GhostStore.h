// Where ghosts and best times are kept: the preference store's record table
// "ghosts", one row a level, under the key "<scene>:<level>" ("city:0",
// "searun:4"). A row's version is the ghost's format (GhostRun::kFormat), its
// value the best clear time in milliseconds, its data the encoded GhostRun.
//
// A row is written in the frame of the clear that earned it, so it goes into the
// same transaction as the clear's coins and unlock: a kill leaves the old row or
// the new one whole. A row that cannot be raced (a format this version does not
// know, damaged data, another course, a car the scene has not) gives one log line
// and the level plays without a ghost; the row stays as it is until a faster clear
// replaces it. The best time is the value, readable whatever the data holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/session/GhostRun.h"

namespace seabed::ghosts {

inline constexpr const char* kTable = "ghosts";

std::string key(const std::string& scene, int level);

// The level's best clear time in milliseconds, if one is stored.
std::optional<int32_t> bestMs(const std::string& scene, int level);

// The level's ghost, checked against the course it is raced on (its fingerprint)
// and the cars the scene has; nothing, with one log line, when it cannot be raced.
std::optional<GhostRun> load(const std::string& scene, int level, uint32_t course, int carCount);

// Keeps a finished run as the level's ghost and best when it is faster than the
// stored best (or none is stored). Returns whether it did.
bool keepIfBest(const std::string& scene, int level, const GhostRun& run);

// One line for each row of the scene's levels from `levelCount` on: levels that
// no longer exist. The rows are left alone.
void noteStrayRows(const std::string& scene, int levelCount);

// The settings panel's choice ("ghosts").
bool enabled();

// RACE GHOST: the next start of this level races `run` (once), whatever is stored
// and whatever the setting says.
void raceNext(const std::string& scene, int level, const GhostRun& run);
// The run asked for this level, taken (nothing when none was asked for it).
std::optional<GhostRun> takeRace(const std::string& scene, int level);

// A time as the clear panel writes it ("0:21.80").
std::string clock(int32_t ms);

}  // namespace seabed::ghosts
