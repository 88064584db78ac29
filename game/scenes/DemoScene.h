// A small scene that shows the engine working: a lit, turning box in fog, a
// counter label and a button that raises the counter. Scenarios and smoke runs use it.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

// Turns its object and counts presses of its button.
class DemoSpinner : public sb::Component {
  SB_COMPONENT(DemoSpinner)
 public:
  float degreesPerSecond = 45;
  int presses = 0;
  sb::Ref<sb::ui::Label> counterLabel;
  sb::Ref<sb::ui::Button> pressButton;

  void press();
  void reset();
  void onFrame() override;
};

void buildDemoScene();

}  // namespace seabed
