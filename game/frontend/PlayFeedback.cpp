/*
 * Shows a wait by relabelling a button and widening a bar: begin records the full width, and
 * onFrame grows the bar towards it.
 */
#include "game/frontend/PlayFeedback.h"

#include <algorithm>

namespace seabed {

SB_REFLECT(PlayFeedback) {
  r.field("button", &PlayFeedback::button)
      .field("bar", &PlayFeedback::bar)
      .field("seconds", &PlayFeedback::seconds)
      .field("waitingText", &PlayFeedback::waitingText);
  r.op("begin", &PlayFeedback::begin);
  r.readOnly("waiting", [](const PlayFeedback& f) { return f.waiting() ? "true" : "false"; });
}

void PlayFeedback::begin() {
  // A repeated press would restart the clock and save the part-filled width as the full one.
  if (waiting_) return;
  waiting_ = true;
  elapsed_ = 0;
  if (button) {
    button->text = waitingText;
    button->textSize = std::min(button->textSize, 34.0f);
  }
  if (auto r = bar ? bar.get<sb::ui::UiRect>() : sb::Ref<sb::ui::UiRect>()) {
    fullWidth_ = r->size.x;
    r->size.x = 0;
  }
  if (bar) bar.setActive(true);
}

void PlayFeedback::onFrame() {
  if (!waiting_) return;
  elapsed_ += sb::time::deltaTime();
  // With 3 seconds and a width of 200, 1.5 seconds gives 100; zero or negative seconds fill the
  // bar at once.
  const float f = seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
  if (auto r = bar ? bar.get<sb::ui::UiRect>() : sb::Ref<sb::ui::UiRect>())
    r->size.x = fullWidth_ * f;
}

}  // namespace seabed
