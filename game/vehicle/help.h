// A small help box in the top left corner naming the car's keys; H hides and shows
// it. The key is looked at in the physics step, so a frame without a step misses a
// press and a frame with two steps sees it twice.
//
// The box is 300 x 80 pixels at the left edge: in the very corner, or, when
// `below` names a UI object (the HUD's level plate), just under it so it hides
// nothing the player reads.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace seabed {

class help : public sb::Component {
  SB_COMPONENT(help)

 public:
  // The box's text, line breaks and blanks included.
  static constexpr const char* kText =
      "Press 'C' to switch cameras \nPress 'H' to hide help\nfor driving switch button "
      "'controlled' \n on the car script ";

  sb::Object below;  // a UI object the box goes under; none: the top left corner

  void onPhysicsStep() override;
  void onGui() override;
  // Where the box is drawn now (GUI pixels, top-left origin).
  sb::render::GuiRect box() const;

 private:
  bool hide = false;
};

}  // namespace seabed
