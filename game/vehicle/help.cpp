#include "game/vehicle/help.h"

#include "engine/input/Input.h"
#include "engine/render/Render.h"

namespace seabed {

SB_REFLECT(help) {
  r.field("hide", &help::hide);
}

void help::onPhysicsStep() {
  if (sb::input::keyDown("h")) hide = !hide;
}

void help::onGui() {
  if (!hide) sb::render::guiBox({0, 0, 300, 80}, kText);
}

}  // namespace seabed
