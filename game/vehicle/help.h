// A small help box in the top left corner naming the car's keys; H hides and shows
// it. The key is looked at in the physics step, so a frame without a step misses a
// press and a frame with two steps sees it twice.
#pragma once

#include "engine/core/Core.h"

namespace seabed {

class help : public sb::Component {
  SB_COMPONENT(help)

 public:
  // The box's text, line breaks and blanks included.
  static constexpr const char* kText =
      "Press 'C' to switch cameras \nPress 'H' to hide help\nfor driving switch button "
      "'controlled' \n on the car script ";

  void onPhysicsStep() override;
  void onGui() override;

 private:
  bool hide = false;
};

}  // namespace seabed
