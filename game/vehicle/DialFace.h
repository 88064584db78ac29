// The face of a round gauge on the UI: tick marks and their numbers round an arc
// from startAngle (the lowest value) clockwise over sweep degrees (0 degrees is to
// the right, counter-clockwise positive), the last marks in red.
#pragma once

#include "engine/ui/Ui.h"

namespace seabed {

class DialFace : public sb::ui::Widget {
  SB_COMPONENT(DialFace)

 public:
  float startAngle = 225;  // degrees, where the first mark is
  float sweep = 270;       // degrees to the last mark, clockwise
  int marks = 10;          // numbered 0..marks
  int redFrom = 8;         // marks from here on are red
  sb::Color color{0.92f, 0.95f, 1, 1};
  sb::Color face{0.03f, 0.07f, 0.12f, 1};

  void draw(const sb::ui::WidgetDraw& d) const override;
};

}  // namespace seabed
