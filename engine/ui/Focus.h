// Internal: choosing the next focused button from keyboard or controller moves.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace sb::ui::detail {

enum class Move { Next, Previous, Left, Right, Up, Down };

// Candidates are the centres of the focusable buttons in tab order; current is the
// index of the focused one or -1. Returns the index to focus, or current when the
// move leads nowhere (an empty list gives -1).
//   Next / Previous: the following / preceding one in tab order, wrapping round.
//   Arrows: the nearest one whose centre lies that way (y up), preferring those in
//   line with the current one; none that way keeps the focus where it is.
//   With no current button every move picks the first one (Previous the last).
int moveFocus(const std::vector<Vec2>& centres, int current, Move move);

}  // namespace sb::ui::detail
