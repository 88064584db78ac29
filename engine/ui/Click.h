// Pressing a button as a player would, for the scenario runner and tests.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace sb::ui {

struct ClickResult {
  bool ok = false;
  std::string reason;  // why the button could not be pressed; empty when it was
  explicit operator bool() const { return ok; }
};

// Presses b if a player could: it must be shown (its object active in the
// hierarchy, the component enabled, below a shown canvas), interactable, and on
// top at its centre (no other button, blocking panel or screen cover over it there). Then its
// actions run once. Otherwise nothing runs and the reason says what stood in the way.
ClickResult clickAsPlayer(Button& b);

// Whether a press at this pixel (origin bottom left) belongs to the UI: a shown
// button or blocking panel is there, or a screen cover. A scene that picks things
// under the pointer leaves such presses alone.
bool pointerOnUi(Vec2 pixel);

// The scenario runner's view of a field that holds a button or label, or an object
// carrying one (see scenario::Services).
Ref<Button> buttonOf(Object obj, const std::shared_ptr<Component>& comp);
// "" when pressed, else the reason.
std::string clickForScenario(Object obj, const std::shared_ptr<Component>& comp);
// A label's text, or a button's label text; none when neither is there.
std::optional<std::string> textOf(Object obj, const std::shared_ptr<Component>& comp);
std::optional<bool> interactableOf(Object obj, const std::shared_ptr<Component>& comp);

}  // namespace sb::ui
