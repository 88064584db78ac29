// The gameplay scenes' look, built on the menus' kit (FrontendUi.h): the same
// rounded, shaded buttons, cards and dim layers, so a panel over the course reads
// as the same game as the title. One style for both gameplay scenes.
//
// Panel cards stand in the band right of the banner slots that clear, fail and
// pause put up (BannerSafe.h); the top-left heads-up display sits under the
// top-left slot.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/scenes/FrontendUi.h"

namespace seabed::gameui {

// Every gameplay panel's card is this large (dp): narrow enough for the band
// beside the slots on a 4:3 screen.
inline constexpr sb::Vec2 kCardSize{500, 330};

// The in-game kit: the menus' kit without a click player.
fe::ScreenKit& kit();

// A hidden modal panel `name` on canvas: the dim layer that takes the pointer and
// a card with the title (a label "Title"). Returns the dim layer (show and hide that); the card, a
// child "Card", comes back through *card.
sb::Object panel(sb::Object canvas, const std::string& name, const std::string& title,
                 sb::Object* card, sb::Color titleColor = fe::colors::kGold,
                 sb::Vec2 cardSize = kCardSize);

// A button of a panel card: the kit's button, wired by the caller.
sb::ui::Button& cardButton(sb::Object card, const std::string& name, const std::string& text,
                           const fe::Place& p, fe::Style style = fe::Style::Secondary);

// The x of button i of a row of n equal buttons w wide with gaps of 10 dp,
// centred on the card.
float rowX(int i, int n, float w);

// A heads-up display button: the kit's dark button that keyboard focus skips
// (its keys steer while driving).
sb::ui::Button& hudButton(sb::Object parent, const std::string& name, const std::string& text,
                          const fe::Place& p, fe::Style style = fe::Style::Dark);

// The dark rounded plate behind a heads-up readout; does not take the pointer.
sb::Object hudPlate(sb::Object parent, const std::string& name, const fe::Place& p);

// Keeps a TopLeft-anchored part of the heads-up display under the top-left banner
// slot, x dp from the screen's left edge.
void keepBelowTopLeftSlot(sb::Object o, float x);

}  // namespace seabed::gameui
