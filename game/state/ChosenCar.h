// The car a level starts with. Browsing a showroom writes "selectedCar" onto
// locked cars too, and more than one path leads into a level without passing a
// showroom's PLAY, so every gameplay scene settles the choice before it builds
// anything that reads it: an open car stays; a locked one gives way to the last
// open car the player chose (kept under "lastOpenCar" when browsing leaves it for
// a locked one), else car 0.
#pragma once

namespace seabed {

// Car `index` can be driven: car 0 always, cars 1 to 5 once their lock key holds
// 1. An index outside 0..5 counts as open here (the level's own index check
// reports it).
bool carOpen(int index);

// Browsing moved the shown car from `from` to `to` (both already written to
// "selectedCar" as the showroom does): leaving an open car for a locked one keeps
// the open one as the car to fall back on.
void browsedCar(int from, int to);

// Settles "selectedCar" on a car that can be driven, stores it and, when it had
// to change, writes one log line saying which car the level starts with and why.
// Returns the car.
int settleChosenCar();

}  // namespace seabed
