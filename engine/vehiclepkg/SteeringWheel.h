// The on-screen steering wheel's picture: a rim with a dark outline, three spokes
// and a mark at the top, turned by `angle`; brighter while held. Drawn with the rest of the UI; it
// takes pointer presses (a press on it turns the wheel, not what lies below).
#pragma once

#include "engine/render/Draw2D.h"
#include "engine/ui/Widget.h"

namespace sb::vehiclepkg {

class SteeringWheel : public ui::Widget {
  SB_COMPONENT(SteeringWheel)

 public:
  float angle = 0;      // degrees, clockwise; set by DrivingControls every frame
  bool held = false;    // a pointer is turning it
  float thickness = 8;  // rim and spoke thickness, dp
  Color color = Color::rgb8(225, 236, 248, 190);
  Color heldColor = Color::rgb8(255, 255, 255, 245);
  Color markColor = Color::rgb8(255, 204, 51, 255);

  void draw(const ui::WidgetDraw& d) const override;
  bool catchesPointer() const override { return true; }
};

}  // namespace sb::vehiclepkg
