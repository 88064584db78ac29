// The visual models of the five cars of the second showroom ("Car Selection"),
// built in code from the render primitives: a box truck, a combat buggy, a little
// three-wheeled scooter cab, an army jeep and a broad hummer.
//
// A model sits with the ground at y = 0 under its wheels, its centre between the
// axles, facing +Z; its root is named "Model", with "Body" (paint, trim, chrome,
// lamps, glass in one mesh of five parts) and one child per wheel ("Wheel0"..).
#pragma once

#include "engine/core/Core.h"

namespace seabed {

inline constexpr int kSecondSetCarCount = 5;

// The object names of the five cars in the showroom, in showroom order.
inline constexpr const char* kSecondSetCarNames[kSecondSetCarCount] = {"truck", "combat", "Scooter",
                                                                       "ArmyCar", "hummer"};

// The model of second-set car `index` (0..4), a new root or under parent.
// IndexError outside 0..4.
sb::Object buildSecondSetCarModel(int index, sb::Object parent = {});

}  // namespace seabed
