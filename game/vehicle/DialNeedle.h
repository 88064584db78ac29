// The needle of a round gauge on the UI: a bar from the middle of its rectangle
// out towards the edge, pointing along its object's rotation about z (0 degrees:
// to the right, counter-clockwise as the angle grows).
#pragma once

#include "engine/ui/Ui.h"

namespace seabed {

class DialNeedle : public sb::ui::Widget {
  SB_COMPONENT(DialNeedle)

 public:
  sb::Color color{1.0f, 0.35f, 0.12f, 1};
  float length = 0.42f;  // of the rectangle's smaller side
  float thickness = 4;   // dp

  void draw(const sb::ui::WidgetDraw& d) const override;
};

}  // namespace seabed
