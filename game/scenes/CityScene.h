// The first set's gameplay scene "city": the level controller `gameplay` with the
// six gameplay cars and the five levels, the driving controls, the HUD with the
// timer label and the pause, clear and failed panels, the second controller that
// the finish and the hazards report to, and the autopilot.
//
// Objects made (roots, in this order): "Sun", "Gameplay" (gameplay), the level
// roots "level0".."level4" (inactive; gameplay activates the chosen one), the cars
// "Car0".."Car5" (inactive; gameplay activates the chosen one), "ControllerCanvas"
// (the vehicle package's controls), "HUD" (order 0: "Time" with "RemainingTime",
// "Level", "Pause"), "GameplayPanels" (order 20: "Pause", "LevelClear",
// "LevelFail", all hidden), "Autopilot" (Autopilot, disengaged), then the second
// controller's objects (SecondController.h). docs/scenes.md has the wiring.
#pragma once

namespace seabed {

void buildCityScene();

}  // namespace seabed
