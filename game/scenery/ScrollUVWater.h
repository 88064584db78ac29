// Slides the water's main texture across the surface at a constant rate, in game
// time, on the renderer's own copy of its first material.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class ScrollUVWater : public sb::Component {
  SB_COMPONENT(ScrollUVWater)

 public:
  sb::Vec2 AnimatRate{0, 0};  // texture offset change per second (fractions of the texture)

  void onFrame() override;
  sb::Vec2 offset() const { return UVOffs; }

 private:
  sb::Vec2 UVOffs{0, 0};
};

}  // namespace seabed
