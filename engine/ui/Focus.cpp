/*
 * Picks the next focus index from button centres alone, stepping through the list for tab moves
 * and scoring distance and alignment for arrows.
 */
#include "engine/ui/Focus.h"

#include <cmath>
#include <limits>

namespace sb::ui::detail {

int moveFocus(const std::vector<Vec2>& centres, int current, Move move) {
  int n = static_cast<int>(centres.size());
  if (n == 0) return -1;
  if (current < 0 || current >= n) return move == Move::Previous ? n - 1 : 0;
  if (move == Move::Next) return (current + 1) % n;
  // Adding n keeps the dividend from going negative: from 0 of 3, (0 + 3 - 1) % 3 gives 2.
  if (move == Move::Previous) return (current + n - 1) % n;
  Vec2 dir = move == Move::Left    ? Vec2{-1, 0}
             : move == Move::Right ? Vec2{1, 0}
             : move == Move::Up    ? Vec2{0, 1}
                                   : Vec2{0, -1};
  Vec2 from = centres[static_cast<size_t>(current)];
  int best = current;
  float bestScore = std::numeric_limits<float>::infinity();
  for (int i = 0; i < n; ++i) {
    if (i == current) continue;
    Vec2 d = centres[static_cast<size_t>(i)] - from;
    float along = d.x * dir.x + d.y * dir.y;
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Only what lies that way, within 60 degrees either side of the direction.
    if (along <= 0.5f || across > along * 1.75f) continue;
    // Moving right, an offset of (100, 0) scores 100 and beats (60, 30), which scores 60 + 2 * 30
    // = 120.
    float score = along + 2 * across;  // a button in line beats a nearer diagonal one
    if (score < bestScore) bestScore = score, best = i;
  }
  return best;
}

}  // namespace sb::ui::detail
