// A coloured or textured rectangle: panel backgrounds, pictures, icons.
//
// A panel is an object with an Image (usually a Stretch UiRect) whose children are
// the panel's content; the screens show and hide it by activating the object.
#pragma once

#include "engine/render/Draw2D.h"
#include "engine/ui/Widget.h"

namespace sb::ui {

class Image : public Widget {
  SB_COMPONENT(Image)

 public:
  Image() = default;
  explicit Image(Color c, render::TextureHandle tex = {}) : color(c), texture(tex) {}

  Color color = Color::white();   // the fill, or the tint of the texture
  render::TextureHandle texture;  // none: a plain rectangle of color
  Vec4 uv{0, 0, 1, 1};            // part of the texture shown (u0, v0, u1, v1), v up
  // Pointer presses over the image stop here instead of reaching buttons below it
  // (a modal panel's background). Images inside a button press the button.
  bool blocksPointer = true;

  void draw(const WidgetDraw& d) const override;
  bool catchesPointer() const override { return blocksPointer; }
};

}  // namespace sb::ui
