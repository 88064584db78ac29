// Keeps a cloud layer horizontally centred on the object named "God", so the clouds
// always surround it; the layer keeps its own height. In a scene without "God" the
// layer stays where it is.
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
