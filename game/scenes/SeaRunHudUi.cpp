#include "game/scenes/SeaRunHudUi.h"

#include "game/scenes/BannerSafe.h"
#include "game/scenes/FrontendUi.h"
#include "game/scenes/GameUi.h"
#include "game/session/SeaRunHud.h"

namespace seabed {

using sb::Color;
using sb::Object;
using sb::ui::Anchor;

void addSeaRunHud(const SecondController& controller) {
  sb::Ref<sb::ui::Label> time = controller.controller->RemainingTime;
  Object label = time->object();
  // The same plate as the city's time box (GameUi.h), narrow enough to stay clear
  // of the top-left banner slot on a 4:3 screen, and under the kept top banner.
  Object box = gameui::hudPlate(label.parent(), "Time", {Anchor::Top, {0, -10}, {250, 78}});
  keepBelowTopBanner(box);
  label.setParent(box, false);
  if (auto rect = label.get<sb::ui::UiRect>()) {
    rect->anchor = Anchor::Bottom;
    rect->offset = {0, 4};
    rect->size = {240, 46};
  }
  time->size = 34;
  auto& caption = gameui::kit().label(box, "Caption", "TIME LEFT",
                                      {Anchor::Top, {0, -4}, {240, 24}}, 18, fe::colors::kGold);

  auto& hud = Object::create("SeaRunHud").add<SeaRunHud>();
  hud.level_text = caption;
  hud.time_text = time;
}

}  // namespace seabed
