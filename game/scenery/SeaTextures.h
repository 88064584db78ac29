// Textures of the sea made in code, once per run: the water's ripple map, the
// caustic light frames, the bubbles' sprite and the clouds. Every one tiles without
// a seam (its pattern repeats exactly across the edges), and the caustic frames loop
// without a jump from the last back to the first.
#pragma once

#include <vector>

#include "engine/render/Render.h"

namespace seabed::seatex {

// The water's main texture: rg the surface slope (0.5 = flat), b its brightness.
sb::render::Image rippleImage(int size);
sb::render::TextureHandle ripples();

// Frame `frame` of `count` of the caustics: bright threads of light on black.
sb::render::Image causticImage(int size, int frame, int count);
// The shared frames (kCausticFrames of them, made on first use).
inline constexpr int kCausticFrames = 16;
const std::vector<sb::render::TextureHandle>& caustics();

// A round bubble with a bright rim and a highlight.
sb::render::TextureHandle bubble();
// Soft cloud puffs on clear.
sb::render::TextureHandle clouds();

}  // namespace seabed::seatex
