#include "game/scenes/SeaRunHudUi.h"

#include "game/scenes/FrontendUi.h"
#include "game/session/SeaRunHud.h"

namespace seabed {

using sb::Color;
using sb::Object;
using sb::ui::Anchor;

void addSeaRunHud(const SecondController& controller) {
  sb::Ref<sb::ui::Label> time = controller.controller->RemainingTime;
  Object label = time->object();
  Object box = fe::node(label.parent(), "Time", {Anchor::Top, {0, -8}, {240, 62}});
  box.add<sb::ui::Image>(Color(0.02f, 0.06f, 0.1f, 0.55f)).blocksPointer = false;
  label.setParent(box, false);
  if (auto rect = label.get<sb::ui::UiRect>()) {
    rect->anchor = Anchor::Bottom;
    rect->offset = {0, 6};
    rect->size = {230, 38};
  }
  time->size = 32;
  auto& caption = fe::node(box, "Caption", {Anchor::Top, {0, -4}, {230, 18}})
                      .add<sb::ui::Label>("TIME LEFT", 14);
  caption.color = Color(0.2f, 0.85f, 0.8f, 1);

  auto& hud = Object::create("SeaRunHud").add<SeaRunHud>();
  hud.level_text = caption;
  hud.time_text = time;
}

}  // namespace seabed
