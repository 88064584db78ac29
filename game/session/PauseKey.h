// Escape, or a game controller's start button (the "Pause" button of the input
// area), opens the pause panel while the level runs and closes it again, as the
// panel's own buttons do: it presses the scene's pause or resume button. The
// "Background" button (the platform's: a hidden page, the browser's back button, a
// phone's home key) opens the pause panel and never closes it.
// Nothing happens while another panel (clear, fail, the control modes) is up or a
// full-screen advert covers the screen (Escape closes the advert then).
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class PauseKey : public sb::Component {
  SB_COMPONENT(PauseKey)

 public:
  sb::Ref<sb::ui::Button> pauseButton;   // the heads-up display's pause button
  sb::Object pausePanel;                 // shown while paused
  sb::Ref<sb::ui::Button> resumeButton;  // the pause panel's resume button
  std::vector<sb::Object> otherPanels;   // while one shows, the key does nothing

  void onFrame() override;

 private:
  bool advertLastFrame_ = false;
};

}  // namespace seabed
