// The second showroom, scene "Car Selection": the five cars of the second set on
// a turntable in a harbour hangar with the sea beyond its doors, and the
// Car_Selection screen over it. Wiring: docs/scenes.md.
#pragma once

namespace seabed {

void buildSecondShowroomScene();  // "Car Selection": Car_Selection, ADS, Audioscript

}  // namespace seabed
