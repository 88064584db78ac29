// Internal: walking the shown UI trees in drawing order, and hit testing.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace sb::ui::detail {

struct Placed {
  std::shared_ptr<Widget> widget;
  render::Rect rect;  // pixels
  float scale = 1;    // pixels per dp
  float alpha = 1;    // 0.5 inside a greyed button
  // The button that takes a press on this widget: the widget itself, or the
  // nearest button above it within its canvas. Null when there is none.
  std::shared_ptr<Button> button;
};

// Enabled, not destroyed and on an object active in the hierarchy.
bool shown(const Component& c);

// Every shown widget of every shown canvas in drawing order: canvases by sort
// order (ties: the one made first), then within a canvas depth first in hierarchy
// order (parents under their children, later siblings over earlier ones), and the
// components of one object in the order they were added. Later entries are on top.
std::vector<Placed> shownWidgets();

// The topmost entry under p that catches the pointer (a button or a blocking
// image); null when the pointer is over nothing that does.
const Placed* topmostAt(const std::vector<Placed>& widgets, Vec2 p);

// The button a press at p reaches (greyed ones included: they swallow the press);
// null when nothing, a blocking panel or a screen cover (Cover.h) is on top there.
std::shared_ptr<Button> buttonAt(const std::vector<Placed>& widgets, Vec2 p);

// The entry of this button, if it is shown.
const Placed* find(const std::vector<Placed>& widgets, const Button& b);

// Whether a player could press this shown button now: interactable and on top at
// its centre.
bool pressable(const std::vector<Placed>& widgets, const Placed& entry);

}  // namespace sb::ui::detail
