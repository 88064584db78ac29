#include "game/session/PauseKey.h"

#include "engine/ads/AdSdk.h"
#include "engine/input/Input.h"

namespace seabed {

SB_REFLECT(PauseKey) {
  r.field("pauseButton", &PauseKey::pauseButton)
      .field("pausePanel", &PauseKey::pausePanel)
      .field("resumeButton", &PauseKey::resumeButton)
      .field("otherPanels", &PauseKey::otherPanels);
}

void PauseKey::onFrame() {
  // An advert up at the end of the last frame took this frame's Escape for its
  // own close box (the ads close theirs before the scene's frame).
  const bool advert = advertLastFrame_ || sb::ads::fullScreenAdShowing();
  advertLastFrame_ = sb::ads::fullScreenAdShowing();
  // The game sent to the background (a hidden page, the browser's back button)
  // only ever pauses.
  const bool background = sb::input::buttonDown("Background");
  if ((!sb::input::buttonDown("Pause") && !background) || advert) return;
  for (const sb::Object& p : otherPanels)
    if (p && p.activeInHierarchy()) return;
  const bool paused = pausePanel && pausePanel.activeInHierarchy();
  if (paused && background) return;
  sb::Ref<sb::ui::Button> b = paused ? resumeButton : pauseButton;
  if (b && b->interactable) b->press();
}

}  // namespace seabed
