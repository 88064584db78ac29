/*
 * Draws a fixed help text unless hidden; the physics step flips the flag, and the box is placed
 * afresh on each draw, so it follows `below`.
 */
#include "game/vehicle/help.h"

#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace seabed {

SB_REFLECT(help) {
  r.field("hide", &help::hide).field("below", &help::below);
}

sb::render::GuiRect help::box() const {
  sb::render::GuiRect r{0, 0, 300, 80};
  if (below.alive())
    if (auto placed = sb::ui::placeOf(below)) {
      // Overlay rectangles count from the bottom; the GUI's from the top.
      const float bottom = static_cast<float>(sb::render::screenHeight()) - placed->rect.y;
      // On a 600 pixel high screen, a lower edge at 500 and scale 1 give 100 + 6 = 106.
      r.y = bottom + 6 * placed->scale;
    }
  return r;
}

void help::onPhysicsStep() {
  if (sb::input::keyDown("h")) hide = !hide;
}

void help::onGui() {
  if (!hide) sb::render::guiBox(box(), kText);
}

}  // namespace seabed
