// The root of a UI tree: everything below this object is laid out on the screen
// and drawn in the GUI pass.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"

namespace sb::ui {

class Canvas : public Component {
  SB_COMPONENT(Canvas)

 public:
  // Canvases draw in ascending sort order (later ones on top and hit first);
  // equal orders draw in the order the canvases were made.
  int sortOrder = 0;
  // The screen the layout is written for, in dp (a landscape phone).
  float referenceWidth = 800;
  float referenceHeight = 480;
  // Pixels per dp when > 0 (a phone's own density); 0 derives it from the
  // reference size so the whole layout fits the screen.
  float density = 0;

  // The screen in pixels: the renderer's size, or the reference size (1 px per
  // dp) before a renderer has told input its size (headless tests).
  Vec2 screenPixels() const;
  // Pixels per dp on the current screen.
  float scale() const;
  // The whole screen: the rectangle the canvas's children are laid out in.
  render::Rect screenRect() const;
};

}  // namespace sb::ui
