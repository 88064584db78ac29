// The title's settings panel: sound on or off, the steering mode, ghosts on or
// off, and buttons to the extra scenes that this build has. Every frame it draws
// the chosen sound setting, steering mode and ghost setting as chosen (their
// buttons lit and not pressable) from "audio", "controls" (first-set codes: 0
// tilt, 1 wheel, 2 buttons) and "ghosts" (absent or 0 on, 1 off).
// Its handlers write the settings as the showroom and the menu's own toggle do.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class SettingsPanel : public sb::Component {
  SB_COMPONENT(SettingsPanel)

 public:
  sb::Ref<sb::ui::Button> soundOn_btn, soundOff_btn;
  sb::Ref<sb::ui::Button> tilt_btn, wheel_btn, buttons_btn;
  sb::Ref<sb::ui::Button> ghostsOn_btn, ghostsOff_btn;

  void soundOn();    // "audio" := 0
  void soundOff();   // "audio" := 1
  void tilt();       // control mode 0 of the first set
  void wheel();      // 1
  void buttons();    // 2
  void ghostsOn();   // "ghosts" := 0: a level starts with the ghost of its best run
  void ghostsOff();  // "ghosts" := 1

  void onFrame() override;
};

}  // namespace seabed
