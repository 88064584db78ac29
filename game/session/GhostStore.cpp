#include "game/session/GhostStore.h"

#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "game/session/LevelSummary.h"
#include "game/state/Keys.h"

namespace seabed::ghosts {

namespace {

struct Race {
  std::string scene;
  int level = 0;
  GhostRun run;
};
std::optional<Race>& pendingRace() {
  static std::optional<Race> r;
  return r;
}

std::string levelName(const std::string& scene, int level) {
  return scene + " level " + std::to_string(level);
}

}  // namespace

std::string key(const std::string& scene, int level) {
  return scene + ":" + std::to_string(level);
}

std::optional<int32_t> bestMs(const std::string& scene, int level) {
  auto r = sb::prefs::getRecord(kTable, key(scene, level));
  if (!r || r->value <= 0 || r->value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(r->value);
}

std::optional<GhostRun> load(const std::string& scene, int level, uint32_t course, int carCount) {
  auto r = sb::prefs::getRecord(kTable, key(scene, level));
  if (!r) return std::nullopt;
  const std::string what = "ghost: the ghost of " + levelName(scene, level);
  if (r->version != GhostRun::kFormat) {
    sb::logLine(what + " is in format " + std::to_string(r->version) +
                ", which this version cannot read; the level plays without it");
    return std::nullopt;
  }
  std::string why;
  auto run = GhostRun::decode(r->data, why);
  if (!run) {
    sb::logLine(what + " is damaged (" + why + "); the level plays without it");
    return std::nullopt;
  }
  if (run->course != course) {
    sb::logLine(what +
                " was driven on a course that is no longer there; the level plays "
                "without it");
    return std::nullopt;
  }
  if (run->car < 0 || run->car >= carCount) {
    sb::logLine(what + " drove car " + std::to_string(run->car) +
                ", which this scene has not; the level plays without it");
    return std::nullopt;
  }
  return run;
}

bool keepIfBest(const std::string& scene, int level, const GhostRun& run) {
  if (run.timeMs <= 0) return false;
  auto best = bestMs(scene, level);
  if (best && *best <= run.timeMs) return false;
  sb::prefs::setRecord(kTable, key(scene, level), {GhostRun::kFormat, run.timeMs, run.encode()});
  return true;
}

void noteStrayRows(const std::string& scene, int levelCount) {
  const std::string prefix = scene + ":";
  for (const std::string& k : sb::prefs::recordKeys(kTable)) {
    if (k.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = k.substr(prefix.size());
    if (rest.empty() || rest.size() > 9 || rest.find_first_not_of("0123456789") != rest.npos ||
        std::stoi(rest) >= levelCount)
      sb::logLine("ghost: the ghost of " + scene + " level " + rest +
                  " belongs to no level of this version; it is left as it is");
  }
}

bool enabled() {
  return sb::prefs::getInt(keys::kGhosts) != keys::kGhostsOff;
}

void raceNext(const std::string& scene, int level, const GhostRun& run) {
  pendingRace() = Race{scene, level, run};
}

std::optional<GhostRun> takeRace(const std::string& scene, int level) {
  auto& r = pendingRace();
  if (!r || r->scene != scene || r->level != level) {
    r.reset();
    return std::nullopt;
  }
  GhostRun run = std::move(r->run);
  r.reset();
  return run;
}

std::string clock(int32_t ms) {
  return LevelSummary::clock(static_cast<float>(ms) / 1000);
}

}  // namespace seabed::ghosts
