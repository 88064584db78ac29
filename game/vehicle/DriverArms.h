// The driver's arms, made in code: two arms of upper arm, forearm and hand (with
// fingers that close round the rim) as bones of a skeleton, an animator with the
// booleans "rightOpen" and "leftOpen" (they open the fingers), and the `hands`
// component with its ten targets and two elbow hints.
//
//   Arms                    Skeleton, Animator, hands (child of the car body)
//     ShoulderL / ShoulderR   upper arm bones, at the driver's shoulders
//       ElbowL / ElbowR       forearm bones
//         HandL / HandR       hand bones (the IK end), palm at the bone
//           FingersL / FingersR
//     HintL / HintR         elbow hints, out and down from the shoulders
//   SteeringWheel (the model's)
//     RightGrip             targets 1 to 4 of the right hand
//     RightGrip5            target 5 of the right hand
//     LeftGrip, LeftGrip5   the same for the left hand
// The grip frames are turned on the wheel so that the small slides the hands make
// along the rim while they twist run along it.
#pragma once

#include "engine/core/Core.h"
#include "game/vehicle/CarModels.h"

namespace seabed {

// The arms of the driver of a car built from shape `s` on `carRoot`, holding
// `steeringWheel` (the model's "SteeringWheel"). Returns the "Arms" object.
sb::Object buildDriverArms(sb::Object carRoot, sb::Object steeringWheel, const CarTuning& s);

}  // namespace seabed
