// What every gameplay car carries besides its driving model: skid marks and smoke
// on its four wheels, crash sounds through the mixer group "collisions", the
// gearbox with the dashboard's speedometer and rev counter (seen from the
// interior view), and the engine's hum. The driver's arms come with the rig
// itself (CarRig.h).
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/vehicle/CarTable.h"

namespace seabed {

// The game's sound effects mixer: "Master" with the group "collisions" under it
// (and "engine" for the cars' hum). Made once, shared by every scene.
sb::audio::AudioMixer effectsMixer();

// Equips the gameplay car `car`, a buildGameplayCar root built after `row`.
void equipCarCompanions(sb::Object car, const CarTuning& row);

// The help box naming the car's keys, placed in the top left corner just under
// the UI object `below` (none: in the corner itself).
sb::Object addHelpBox(sb::Object below = {});

}  // namespace seabed
