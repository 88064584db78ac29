/*
 * Keeps one failure reason shared by all hazards: a tagged car's contact or trigger entry
 * overwrites it, and the panel's side reads it with last() or take().
 */
#include "game/session/HazardReport.h"

#include "game/state/Identifiers.h"

namespace seabed {

namespace {
std::string& lastReason() {
  static std::string r;
  return r;
}

void walk(sb::Object o) {
  const std::string& n = o.name();
  // A hazard that already has a report keeps its own reason, so attaching twice is harmless.
  if ((n == "Water" || n == "DeathZone") && !o.get<HazardReport>())
    o.add<HazardReport>().reason =
        n == "Water" ? "You drove into the sea." : "You went off the course.";
  for (sb::Object c : o.children()) walk(c);
}
}  // namespace

SB_REFLECT(HazardReport) {
  r.field("reason", &HazardReport::reason);
}

void HazardReport::onContactBegin(const sb::physics::Contact& contact) {
  if (contact.otherObject.compareTag(ids::kTagCar)) note(reason);
}

void HazardReport::onTriggerEntry(sb::Collider& entering) {
  if (entering.object().compareTag(ids::kTagCar)) note(reason);
}

const std::string& HazardReport::last() {
  return lastReason();
}

std::string HazardReport::take() {
  // Copied before the clear, because lastReason() returns the shared string itself.
  std::string r = lastReason();
  lastReason().clear();
  return r;
}

void HazardReport::note(const std::string& reason) {
  lastReason() = reason;
}

void attachHazardReports(sb::Object root) {
  if (root) walk(root);
}

}  // namespace seabed
