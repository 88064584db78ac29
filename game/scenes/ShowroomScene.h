// The first showroom, scene "carselection": the six cars on a stand in a lit
// garage, with the carselection screen over it. Wiring: docs/scenes.md.
#pragma once

namespace seabed {

void buildShowroomScene();  // "carselection": carselection, ADS, AudioScript

}  // namespace seabed
