// Internal: the pointers that are down this frame, and what other canvases cover.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"

namespace sb::vehiclepkg::detail {

// A mouse held down (button 0) or a finger on the screen, in pixels.
struct Pointer {
  bool mouse = false;
  int touchId = 0;  // fingers only
  Vec2 pos;
  bool sameAs(const Pointer& o) const {
    return mouse == o.mouse && (mouse || touchId == o.touchId);
  }
};

// Every pointer that is down now: the mouse while button 0 is held, and each touch
// that has not ended or been cancelled (a finger lifted this frame is up).
std::vector<Pointer> pointersDown();

// Rectangles, in pixels, of the widgets that stop a pointer (buttons, blocking
// panels) on the shown canvases drawn over this one: a higher sort order, or the
// same order and made later, and the screen covers over every canvas (a full-screen
// advert). A pointer inside one of them is on that, not on the controls below.
std::vector<render::Rect> coverAbove(const ui::Canvas& canvas);
bool inside(const std::vector<render::Rect>& rects, Vec2 p);

}  // namespace sb::vehiclepkg::detail
