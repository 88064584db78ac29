// The sea of the gameplay scenes and the reef: the mirrored, moving surface with its
// switch to the underwater world, the scenery under it (rocks, weed, bubbles,
// schools of fish, caustic light), the cameras' underwater look and the clouds.
// The scenery is looks only: the fish have triggers, nothing here pushes a car.
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace seabed::sea {

// The look above the water that surfacing brings back.
struct AboveWater {
  sb::Color fogColor;
  float fogDensity = 0.005f;
};

// Where a patch of underwater scenery goes: its centre on the sea floor and the
// direction of the road through it (none: open sea all round).
struct Patch {
  sb::Vec3 centre;
  float yaw = 0;
  bool road = true;
  float roadHeight = 0;  // the road's surface over the centre (a road patch)
};

// Turns the "SeaSurface" of a level root into the live water (mirror, scrolling,
// the underwater switch) and builds its "UnderwaterStuff" along the road's stretches
// on the sea floor. set picks the palette (0 "city", 1 "searun", 2 "reef").
void addSeaScenery(sb::Object levelRoot, const AboveWater& above, int set);

// The same for a surface object of any scene: its live water and an underwater root
// under `parent` with a patch of scenery at each of `patches`.
sb::Object addWater(sb::Object surface, const AboveWater& above, int set);
sb::Object addUnderwaterStuff(sb::Object surface, sb::Object parent,
                              const std::vector<Patch>& patches, int set);

// The underwater look on every camera below `root` (off until a camera dives), and
// the object "God" the clouds follow, as a child of root.
void addCameraLooks(sb::Object root);

// All of the above for a gameplay scene: every level's sea, every camera made so far,
// the clouds; the look above the water is the scene's fog as it stands.
void addSeaLife(const std::vector<sb::Object>& levels, const std::vector<sb::Object>& cars,
                int set);

// A layer of clouds `height` metres up, following "God".
sb::Object addCloudLayer(float height, float size);

}  // namespace seabed::sea
