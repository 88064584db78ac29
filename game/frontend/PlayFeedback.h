// The title's answer to PLAY during the 3 s before the showroom loads: the button
// reads "LOADING..." and a bar fills along it, while every other button of the
// title keeps working (the menu's play waits without covering the screen).
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class PlayFeedback : public sb::Component {
  SB_COMPONENT(PlayFeedback)

 public:
  sb::Ref<sb::ui::Button> button;  // PLAY
  sb::Object bar;                  // a Left-anchored rect inside the button, grown to full width
  float seconds = 3.0f;            // the menu's delay, game time
  std::string waitingText = "LOADING...";

  void begin();  // wired to the button, after the menu's play
  bool waiting() const { return waiting_; }
  void onFrame() override;

 private:
  bool waiting_ = false;
  float elapsed_ = 0;
  float fullWidth_ = 0;
};

}  // namespace seabed
