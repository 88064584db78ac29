// The follow cameras of the gameplay scenes, made beside the cars (roots, not
// children of a car, so they trail it instead of riding on it):
//
//   "FollowCamera"    SmoothFollow: the view a level starts in, trailing the car
//                     "selectedCar" names from 10 m behind and 5 m above, with
//                     damped yaw and height. Placed behind the level's start point.
//   "ShowroomCamera"  inactive: "city" smoothfollow2 (the first showroom's last
//                     shown car), "searun" SmoothFollow2 (the second showroom's),
//                     gliding to 3 m behind and 3 m above the car in its own frame.
//                     Without that showroom in this run it stays where it is made:
//                     beside the start point, looking at it.
//
// Every car's `car.cams` becomes {FollowCamera, its InteriorCamera, ShowroomCamera},
// so C cycles them in that order; the car's fixed ChaseCamera child is switched
// off and left out.
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace seabed {

enum class ShowroomSet { First, Second };

struct ChaseViews {
  sb::Object follow;    // "FollowCamera"
  sb::Object showroom;  // "ShowroomCamera"
  // The car ShowroomCamera follows (none before that showroom has run): while it
  // is out of play, C skips that view and CAM 3 is greyed.
  sb::Object showroomTarget;
};

// The start point of level `level` among the level roots (none outside them).
sb::Object startPointOf(const std::vector<sb::Object>& levels, int level);

// start: the chosen level's start point (none: the cameras are made at the origin).
ChaseViews addChaseCameras(const std::vector<sb::Object>& cars, sb::Object start, ShowroomSet set);

}  // namespace seabed
