// The common face of the things a canvas draws: images, labels and buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"

namespace sb::ui {

// How one widget is drawn this frame.
struct WidgetDraw {
  render::Rect rect;  // pixels
  float scale = 1;    // pixels per dp
  float alpha = 1;    // multiplies every colour's alpha (content of a greyed button: 0.5)
  bool held = false;  // a pointer is held down on this button
};

class Widget : public Component {
 public:
  // Draws the widget through Draw2D.
  virtual void draw(const WidgetDraw& d) const = 0;
  // Whether a pointer over this widget stops at it: a button takes the press, a
  // blocking panel swallows it; anything else lets it through to what lies below.
  virtual bool catchesPointer() const { return false; }
};

inline Color withAlpha(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}

}  // namespace sb::ui
