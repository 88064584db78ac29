/*
 * Fills the widget's rectangle with a tinted texture or, without a valid one, a plain colour,
 * applying the alpha handed in for drawing to either.
 */
#include "engine/ui/Image.h"

namespace sb::ui {

SB_REFLECT(Image) {
  r.field("color", &Image::color);
  r.field("blocksPointer", &Image::blocksPointer);
  r.readOnly("texture", [](const Image& i) {
    return i.texture.valid() ? "texture " + std::to_string(i.texture.index) : std::string("none");
  });
}

void Image::draw(const WidgetDraw& d) const {
  Color c = withAlpha(color, d.alpha);
  if (texture.valid())
    render::drawTexture(d.rect, texture, c, uv);
  else
    render::drawRect(d.rect, c);
}

}  // namespace sb::ui
