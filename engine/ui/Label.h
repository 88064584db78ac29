// A line (or lines, split on '\n') of text in the bundled font.
#pragma once

#include <string>

#include "engine/render/Draw2D.h"
#include "engine/ui/Widget.h"

namespace sb::ui {

class Label : public Widget {
  SB_COMPONENT(Label)

 public:
  Label() = default;
  explicit Label(std::string t, float sizeDp = 24) : text(std::move(t)), size(sizeDp) {}

  std::string text;
  float size = 24;  // text height in dp
  Color color = Color::white();
  render::HAlign hAlign = render::HAlign::Center;
  render::VAlign vAlign = render::VAlign::Middle;

  void draw(const WidgetDraw& d) const override;
};

const char* hAlignName(render::HAlign a);
const char* vAlignName(render::VAlign a);

}  // namespace sb::ui
