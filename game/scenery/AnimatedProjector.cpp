/*
 * Steps through the textures with a repeating call instead of a frame handler.
 */
#include "game/scenery/AnimatedProjector.h"

namespace seabed {

SB_REFLECT(AnimatedProjector) {
  r.field("fps", &AnimatedProjector::fps).field("frames", &AnimatedProjector::frames);
  r.op("NextFrame", &AnimatedProjector::NextFrame);
  // Reports the frame that comes next, one ahead of the one on view.
  r.readOnly("frameIndex",
             [](const AnimatedProjector& a) { return std::to_string(a.nextFrameIndex()); });
}

void AnimatedProjector::onStart() {
  // Must be fetched before the first NextFrame, which draws through it.
  projector = object().get<sb::render::Projector>();
  NextFrame();
  // The first frame is already up, so the repeat waits one interval: at 30 fps, 1/30 s.
  invokeRepeating("NextFrame", 1 / fps, 1 / fps);
}

void AnimatedProjector::NextFrame() {
  projector->material.setTexture("_ShadowTex", frames[frameIndex]);
  // Wraps to the start: with 4 frames, index 3 is followed by 0.
  frameIndex = (frameIndex + 1) % frames.size();
}

}  // namespace seabed
