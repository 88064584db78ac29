// Internal: where the placeholders go on the screen.
#pragma once

#include "engine/ads/AdSdk.h"
#include "engine/math/Math.h"

namespace sb::ads::detail {

// The screen size the renderer set, or 1280x720 before it has.
Vec2 screenOrDefault();
// A banner of this size at its anchor, flush with the screen's edges.
render::Rect bannerRect(AdSize size, AdPosition position, Vec2 screen);
// The close box of a full-screen placeholder, in its top-right corner.
render::Rect closeRect(Vec2 screen);

}  // namespace sb::ads::detail
