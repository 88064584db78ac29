// The second set's gameplay scene "searun" (build index 3): the second level
// controller with the six gameplay cars and the second set's levels, the driving
// controls, three cameras, the panels, an ad service and the autopilot.
//
// Objects made (roots, in this order): "Sun", the level roots "level0".."level4"
// (inactive, each with its FinishPoint, DeathPoints, waterhits and, on levels 0
// and 2, its ring chain; play_scene_code activates the chosen one), the cars
// "Car0".."Car5" (inactive; the chosen one is activated), "FollowCamera",
// "ShowroomCamera", "ControllerCanvas" (the
// vehicle package's controls), "Autopilot" (disengaged), then the second
// controller's objects (SecondController.h).
//
// Cameras (ChaseCameras.h): cam1 is "FollowCamera" (SmoothFollow, trailing the car
// "selectedCar" names), cam2 the chosen car's "InteriorCamera" and cam3
// "ShowroomCamera" (SmoothFollow2, the second showroom's last car). The chosen car
// is the one "selectedCar" names when the scene is built; with a number outside the
// cars there is no camera switch. The HUD's level and time: SeaRunHudUi.h.
#pragma once

namespace seabed {

void buildSeaRunScene();

}  // namespace seabed
