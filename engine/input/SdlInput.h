// The window backend's half of input: turns SDL2 events into the feed* calls of
// Input.h. The window's event pump calls handleSdlEvent for every event it polls,
// in order, before the input subsystem starts the frame.
#pragma once

#include "engine/math/Math.h"

union SDL_Event;

namespace sb::input {

// Feeds one event: keys by the names of Input.h (key repeats ignored; the Android
// back key reads as "escape"), mouse buttons and motion (window coordinates times
// pixelScale, the drawable pixels per window coordinate of a high-density window,
// y flipped to a bottom-left origin with windowHeight in drawable pixels), the wheel, fingers
// (SDL's normalised coordinates times screenSize(), y flipped) and game controllers (opened when
// plugged in; left stick with a small dead zone, y up; buttons in SDL's order, 0 A).
// Losing focus lets go of everything held, so nothing sticks down. Returns whether
// the event was an input event.
bool handleSdlEvent(const SDL_Event& event, int windowHeight, Vec2 pixelScale = {1, 1});

// Closes the controllers opened by handleSdlEvent; call before SDL_Quit.
void closeSdlControllers();

}  // namespace sb::input
