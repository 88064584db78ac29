/*
 * Draws text inside the widget's rectangle and gives the alignments readable names for reflection.
 */
#include "engine/ui/Label.h"

namespace sb::ui {

SB_REFLECT(Label) {
  r.field("text", &Label::text);
  r.field("size", &Label::size);
  r.field("color", &Label::color);
  r.readOnly("hAlign", [](const Label& l) { return std::string(hAlignName(l.hAlign)); });
  r.readOnly("vAlign", [](const Label& l) { return std::string(vAlignName(l.vAlign)); });
}

void Label::draw(const WidgetDraw& d) const {
  if (text.empty()) return;
  // The size is in dp, so 24 at a scale of 1.5 is drawn at 36 pixels.
  render::drawText(d.rect, text, size * d.scale, withAlpha(color, d.alpha), hAlign, vAlign);
}

const char* hAlignName(render::HAlign a) {
  switch (a) {
    case render::HAlign::Left:
      return "Left";
    case render::HAlign::Center:
      return "Center";
    case render::HAlign::Right:
      return "Right";
  }
  // Reached only by a value outside the cases above; without a default, compilers can still warn
  // about an unhandled enumerator.
  return "Left";
}

const char* vAlignName(render::VAlign a) {
  switch (a) {
    case render::VAlign::Top:
      return "Top";
    case render::VAlign::Middle:
      return "Middle";
    case render::VAlign::Bottom:
      return "Bottom";
  }
  return "Top";
}

}  // namespace sb::ui
