// Plays a sequence of textures on the projector of its object (the light caustics
// on the sea floor) at a fixed rate of game time: every projector that shares the
// material shows the same frame.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace seabed {

class AnimatedProjector : public sb::Component {
  SB_COMPONENT(AnimatedProjector)

 public:
  float fps = 30;                               // frames per second of game time
  sb::Array<sb::render::TextureHandle> frames;  // played in order, looping

  void onStart() override;
  // Shows the next frame on the projector's material ("_ShadowTex").
  void NextFrame();
  int nextFrameIndex() const { return frameIndex; }

 private:
  int frameIndex = 0;
  sb::Ref<sb::render::Projector> projector;
};

}  // namespace seabed
