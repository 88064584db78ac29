// "reef": a piece of sea to look round with the free camera: the mirrored surface,
// the sea floor with rocks, weed and coral, bubbles, schools of fish, caustics and
// the clouds. Reached by `--scene reef` and from the title's settings panel.
#pragma once

namespace seabed {

inline constexpr const char* kReefScene = "reef";

void buildReefScene();

}  // namespace seabed
