// Keeps a cloud layer horizontally centred on the object named "God", so the clouds
// always surround it; the layer keeps its own height. Until an active "God" exists
// (a gameplay scene switches the chosen car on after the clouds start) the layer
// stays where it is and looks for it again every frame.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class SurroundClouds : public sb::Component {
  SB_COMPONENT(SurroundClouds)

 public:
  static constexpr const char* kGodName = "God";

  void onStart() override;
  void onFrame() override;

 private:
  sb::Object theGod;
};

}  // namespace seabed
