// The vehicle package: the two steering flags and the on-screen driving controls.
//
// The flags choose how the player steers for the rest of the run. They are
// process-wide: scene loads leave them alone (the mode buttons of the showrooms
// and the level set them), engine::reset() puts them back. Both start off, which
// means the on-screen left and right buttons.
//
// The controls are one canvas object (buildControlsCanvas) that the level
// controllers show and hide. Its DrivingControls component shows the layout the
// flags choose and feeds the named axes "Vertical" and "Horizontal" as an axis
// source, so the keyboard and a game controller keep working beside it.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/vehiclepkg/DrivingControls.h"
#include "engine/vehiclepkg/SteeringFlags.h"

namespace sb::vehiclepkg {

// The controls canvas draws above canvases of the default order (0, the gameplay
// HUD) and below panels that should cover it (pause, clear and fail panels: give
// their canvases a higher order). A pointer on such a panel presses no pedal.
inline constexpr int kControlsSortOrder = 10;

// Makes the controls canvas as a new root object:
//   <name>            Canvas (kControlsSortOrder), DrivingControls
//     Pedals          always shown
//       Gas           bottom right; held: Vertical +1
//       Brake         left of the gas pedal; held: Vertical -1
//     Buttons         layout "buttons"
//       Left, Right   bottom left; held: Horizontal -1 / +1
//     Wheel           layout "wheel"
//       SteeringWheel bottom left; dragged round: Horizontal
//     Tilt            layout "tilt"
//       TiltTrack     bottom centre, with TiltMarker showing the steering
Object buildControlsCanvas(const std::string& name = "ControllerCanvas");

}  // namespace sb::vehiclepkg
