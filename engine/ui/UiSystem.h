// The UI subsystem: pointer presses, keyboard and controller focus, and drawing.
//
// beginFrame (order -50, right after input) handles this frame's input against
// what the player saw last frame:
//   * Mouse: a button is pressed when mouse button 0 goes down and comes back up
//     over the same button (both in one frame counts). Touch: the same from a
//     touch's Began to its Ended. The button under the pointer is the topmost one
//     drawn there; a greyed button or a blocking panel on top swallows the press,
//     hidden objects take none. One button is pressed at most once a frame, so a
//     touch that the window also reports as a mouse click presses once.
//   * Focus: tab / shift+tab go through the screen's focusable buttons (shown,
//     interactable, navigable and not covered at their centre) in drawing order;
//     the arrow keys and the controller's left stick move to the nearest one that
//     way; return, space or controller A press the focused one. A pointer press
//     clears the focus; a focused button that stops being focusable loses it.
// gui draws every shown canvas in sort order through Draw2D, then an outline
// around the focused button.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace sb::ui {

class UiSubsystem : public Subsystem {
 public:
  static constexpr int kOrder = -50;
  const char* name() const override { return "ui"; }
  int order() const override { return kOrder; }
  void beginFrame() override;
  void gui() override;
  void sceneUnloaded() override;

  Ref<Button> focused() const { return focused_.lock() ? focused_ : Ref<Button>(); }
  void setFocus(Ref<Button> b) { focused_ = b; }

  Color focusColor = Color::rgb8(255, 200, 40);
  float focusThickness = 3;  // dp

 private:
  void handlePointer();
  void handleFocus();
  bool pressOnce(const std::shared_ptr<Button>& b);
  bool heldOn(const Button& b) const;

  Ref<Button> focused_;
  Ref<Button> mouseHeld_;
  std::map<int, Ref<Button>> touchHeld_;
  std::vector<std::weak_ptr<Button>> pressedThisFrame_;
  bool stickLatched_[2] = {false, false};
};

// A fresh UI subsystem for engine::addSubsystem.
std::shared_ptr<Subsystem> makeUiSubsystem();

}  // namespace sb::ui
