// A checkpoint ring that fades as the camera comes near, so a trailing camera
// passing through it never draws a band of colour across the screen. Full
// strength from `farDistance` out, gone at `nearDistance` and closer, measured
// from the main camera to the ring's centre, `radius` above its object.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class RingFade : public sb::Component {
  SB_COMPONENT(RingFade)

 public:
  float radius = 0;
  float nearDistance = 3.5f;
  float farDistance = 10;
  float alpha = 1;  // the strength last drawn, 0..1

  // 0 at or inside nearDistance, 1 at or beyond farDistance, smooth between.
  static float fadeAt(float distance, float nearDistance, float farDistance);

  void onFrame() override;

 private:
  void apply(float a);
  float drawn_ = -1;  // the strength the materials hold; -1: their own
};

}  // namespace seabed
