// Internal: drawing what the SDK has on screen, and reading it for tests.
#pragma once

namespace sb::ads::detail {

// Draws the visible banners, then the full-screen advert in front (GUI pass).
void drawPlaceholders();

}  // namespace sb::ads::detail
