/*
 * Adapts the menus' kit to gameplay: it makes the widgets through one shared kit and then adjusts
 * what comes back, by renaming, recolouring, hiding or taking them out of keyboard focus. Panels
 * are handed over inactive, and the card buttons come without a handler, so the caller does the
 * wiring.
 */
#include "game/scenes/GameUi.h"

#include "game/scenes/BannerSafe.h"

namespace seabed::gameui {

using sb::Object;
using sb::ui::Anchor;

fe::ScreenKit& kit() {
  static fe::ScreenKit k;
  return k;
}

Object panel(Object canvas, const std::string& name, const std::string& title, Object* card,
             sb::Color titleColor, sb::Vec2 cardSize) {
  Object c;
  Object dim = kit().modal(canvas, name, cardSize, title, &c);
  // The gameplay panels call their heading "Title".
  if (Object shadow = c.findChild("HeadingShadow")) shadow.setName("TitleShadow");
  // Only the front label takes titleColor; its shadow is just renamed, so it keeps its own colour.
  if (Object heading = c.findChild("Heading")) {
    heading.setName("Title");
    if (auto l = heading.get<sb::ui::Label>()) l->color = titleColor;
  }
  c.add<BannerSafe>();
  // A bright stripe along the card's top, as on the title's wave.
  kit().image(c, "Stripe", {Anchor::Top, {0, -62}, {cardSize.x - 60, 4}},
              sb::Color::rgb8(60, 210, 230, 200), fe::roundedTexture());
  dim.setActive(false);
  if (card) *card = c;
  return dim;
}

sb::ui::Button& cardButton(Object card, const std::string& name, const std::string& text,
                           const fe::Place& p, fe::Style style) {
  return kit().button(card, name, text, p, style, nullptr, "", {}, 20);
}

float rowX(int i, int n, float w) {
  // Example: three buttons 140 wide take 3 * 140 + 2 * 10 = 440 dp, so i = 0, 1, 2 gives centres
  // at -150, 0 and 150.
  const float gap = 10;
  const float total = static_cast<float>(n) * w + static_cast<float>(n - 1) * gap;
  return -total / 2 + w / 2 + static_cast<float>(i) * (w + gap);
}

sb::ui::Button& hudButton(Object parent, const std::string& name, const std::string& text,
                          const fe::Place& p, fe::Style style) {
  auto& b = kit().button(parent, name, text, p, style, nullptr, "", {}, 20);
  b.navigable = false;
  return b;
}

Object hudPlate(Object parent, const std::string& name, const fe::Place& p) {
  auto& img = kit().image(parent, name, p, sb::Color::rgb8(8, 30, 60, 210), fe::roundedTexture());
  img.blocksPointer = false;
  return img.object();
}

void keepBelowTopLeftSlot(Object o, float x) {
  auto& safe = o.add<BannerSafe>();
  // Mode, offset and margin are filled in before place() is called, so the first placement can
  // already use them.
  safe.mode = BannerSafe::BelowSlots;
  safe.baseOffset = {x, 0};
  safe.margin = 8;
  safe.place();
}

}  // namespace seabed::gameui
