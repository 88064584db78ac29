// The switch between the world above the sea and the world below it, on the water
// surface object. Every time a camera is about to draw the surface it asks whether
// that camera is below it: below, the camera's UnderwaterEffect is on (the main
// camera gets one the first time) and the water draws its cheaper variant (shader
// level of detail 50); above, the effect is off and the full water draws (100). When
// the side changes, the scene's fog, the water's reflection side, the underwater
// scenery and the bubbles' tint change with it. One side per surface, shared by all
// the cameras that draw it.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace seabed {

class Underwater : public sb::Component, public sb::render::DrawHook {
  SB_COMPONENT(Underwater)

 public:
  static constexpr int kLodUnder = 50;
  static constexpr int kLodAbove = 100;

  float m_UnderwaterCheckOffset = 0.001f;  // metres added to the camera's height
  sb::Color envFogColor{0, 0, 0, 0};       // fog above the water (the scene's own)
  sb::Color underwaterFogColor{0, 0, 1, 1};
  sb::Object underwaterStuff;            // shown only under water
  sb::render::Material waterBubblesMat;  // its "_TintColor" follows the side
  float skyFogDensity = 0.005f;
  float waterFogDensity = 0.05f;
  sb::Color mUnderWaterBubblesColor{0.27f, 0.27f, 0.27f, 1};
  sb::Color mUpWaterBubblesColor{5 / 255.0f, 5 / 255.0f, 5 / 255.0f, 1};

  // The camera's height plus the check offset is below the surface (equal: above).
  bool IsUnderwater(const sb::render::Camera& cam) const;
  bool isUnder() const { return wasUnderwater; }

  void onWillDraw(sb::render::Camera& cam) override;

 private:
  void dive();
  void surface();
  bool wasUnderwater = false;
};

// Activates or deactivates an object and every object below it.
void setActiveRecursively(sb::Object root, bool active);

}  // namespace seabed
