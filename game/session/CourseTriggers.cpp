#include "game/session/CourseTriggers.h"

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/session/DeathPoint.h"
#include "game/session/FinishPoint.h"
#include "game/session/finishpointCity.h"
#include "game/session/ring1.h"
#include "game/session/waterhit.h"
#include "game/state/Identifiers.h"

namespace seabed {

namespace {

template <class T>
void addOnce(sb::Object o) {
  if (!o.get<T>()) o.add<T>();
}

// k for an object named "Ring<k>" (digits only after "Ring").
std::optional<int> ringNumber(const std::string& name) {
  const std::string prefix = "Ring";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  // At most six digits get through, which keeps std::stoi below within int range.
  if (name.size() - prefix.size() > 6) return std::nullopt;
  // A marker such as "Ring3Yellow" fails here, so it never enters a chain as a ring.
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  return std::stoi(name.substr(prefix.size()));
}

struct Walk {
  int set;
  int finishes = 0;
  // Rings by parent object, then by number.
  std::vector<std::pair<sb::Object, std::map<int, sb::Object>>> chains;

  void visit(sb::Object o) {
    const std::string& name = o.name();
    if (name == "Finish") {
      ++finishes;
      if (set == ids::kCitySet) addOnce<finishpoint>(o);
      if (set == ids::kSeaRunSet) addOnce<FinishPoint>(o);
    } else if (name == "DeathZone") {
      addOnce<DeathPoint>(o);
    } else if (name == "Water") {
      addOnce<waterhit>(o);
    } else if (auto k = ringNumber(name)) {
      chainOf(o.parent())[*k] = o;
    }
    for (sb::Object child : o.children()) visit(child);
  }

  // The returned reference holds only until another parent is added, since growing the vector may
  // move its entries.
  std::map<int, sb::Object>& chainOf(sb::Object parent) {
    for (auto& [p, rings] : chains)
      if (p == parent) return rings;
    return chains.emplace_back(parent, std::map<int, sb::Object>{}).second;
  }
};

sb::Object markerOf(sb::Object ring, int k) {
  sb::Object parent = ring.parent();
  return parent.alive() ? parent.findChild(ids::ringMarkerName(k)) : sb::Object{};
}

void wireChain(const std::map<int, sb::Object>& rings) {
  for (auto [k, ring] : rings) {
    if (ring.get<ring1>()) continue;
    auto& r = ring.add<ring1>();
    r.Yellow = markerOf(ring, k);
    // Links need consecutive numbers: with rings 1, 2 and 4, ring 2 gets no Next and ring 4 no
    // previousYellow.
    if (auto next = rings.find(k + 1); next != rings.end()) r.Next.push_back(next->second);
    if (rings.count(k - 1)) {
      if (sb::Object prev = markerOf(rings.at(k - 1), k - 1)) r.previousYellow.push_back(prev);
    }
  }
}

}  // namespace

void attachCourseTriggers(sb::Object courseRoot, int set) {
  if (set != ids::kCitySet && set != ids::kSeaRunSet)
    sb::logLine("course triggers: unknown set " + std::to_string(set) + "; no finish added");
  Walk walk{set};
  walk.visit(courseRoot);
  for (auto& [parent, rings] : walk.chains) wireChain(rings);
  if (walk.finishes == 0)
    sb::logLine("course triggers: no Finish under \"" + courseRoot.name() + "\"");
}

}  // namespace seabed
