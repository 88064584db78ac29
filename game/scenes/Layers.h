// Scene layers the game gives a meaning of its own (layer 4 is the water's).
#pragma once

namespace seabed::layers {

// Fish and weed: too small to show caustics, so the projectors leave them out
// rather than draw each of them once more.
inline constexpr int kSeaLife = 8;
// Tyre marks on the ground: flat decals a few centimetres wide, lost in the
// water's small reflection image, so the mirror leaves them out.
inline constexpr int kGroundMarks = 9;
// The ghost car: see-through, so the water's mirror leaves it out (a ghost casts
// no reflection) and the projectors, which light opaque surfaces only, pass it by.
inline constexpr int kGhost = 10;

}  // namespace seabed::layers
