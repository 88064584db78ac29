#include "game/scenes/AdBootstrapScene.h"

#include "game/ads/AdsManager.h"
#include "game/ads/adInitialize.h"

namespace seabed {

using sb::ui::Anchor;

adInitialize& addAdBootstrap() {
  // The manager first: the bootstrap's set-up finds it among the scene's objects
  // and keeps it; in later visits of the scene this copy destroys itself.
  sb::Object::create("AdsManager").add<AdsManager>();
  return sb::Object::create("AdBootstrap").add<adInitialize>();
}

void addRewardedVideoButton(fe::ScreenKit& kit, sb::Object canvas, adInitialize& bootstrap) {
  // The manager's video pays no coins, and the button says so.
  auto& b = kit.button(canvas, "WatchAd", "AD, NO COINS", {Anchor::TopLeft, {16, -66}, {150, 40}},
                       fe::Style::Primary, &bootstrap, "requestZeltoRewarded", {}, 17);
  b.addCall(bootstrap, "showZeltoRewarded");
}

}  // namespace seabed
