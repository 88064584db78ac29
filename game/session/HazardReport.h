// Remembers why the last level failed, for the failed panel's line: placed beside
// DeathPoint and waterhit on a course's hazards, it notes its `reason` when the
// car sets the hazard off (the same tag tests as theirs). It changes no rule.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace seabed {

class HazardReport : public sb::Component, public sb::physics::ContactHandler {
  SB_COMPONENT(HazardReport)

 public:
  std::string reason;  // the panel's line, e.g. "You drove into the sea."

  void onContactBegin(const sb::physics::Contact& contact) override;
  void onTriggerEntry(sb::Collider& entering) override;

  // The reason noted last in this scene ("" when none); take() also forgets it.
  static const std::string& last();
  static std::string take();
  static void note(const std::string& reason);
};

// Puts a HazardReport on every "Water" ("You drove into the sea.") and "DeathZone"
// ("You went off the course.") below root, inactive objects included.
void attachHazardReports(sb::Object root);

}  // namespace seabed
