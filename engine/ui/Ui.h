// The UI widgets: canvases, anchored rectangles in density-independent pixels,
// images and panels, labels, buttons with click actions, keyboard and controller
// focus, and pressing buttons as a player would.
//
// A UI tree is an object with a Canvas and objects below it. Each object may carry
// a UiRect (where it sits; without one it fills its parent) and widgets: an Image
// (a panel background or picture), a Label, a Button. Panels are shown and hidden
// by activating their objects; a hidden panel's buttons cannot be pressed. Add the
// subsystem (makeUiSubsystem) after input's to get pointer presses, focus and
// drawing.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Click.h"
#include "engine/ui/Cover.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
