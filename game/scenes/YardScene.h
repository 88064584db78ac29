// The vehicle yard ("yard"): a walled test ground with a ramp, a slope up to a
// plateau, a slalom of cones and a low wall, three modular vehicles (a roadster,
// a tow truck with its trailer, an eight-wheeled carrier), the orbit camera, the
// vehicle changer, a showcase stand and the demo panel.
#pragma once

namespace seabed {

inline constexpr const char* kYardScene = "yard";

void buildYardScene();

}  // namespace seabed
