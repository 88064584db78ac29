#include "game/ads/adsHooks.h"

namespace seabed {

sb::Instance<ads> ads::instance;

void ads::onCreate() {}

void ads::onFrame() {}

void ads::bannerads() {
  switch (sb::scenes::activeIndex()) {
    case 0:  // the first menu: no banner of this component's
      break;
    case 1:  // the second menu: none either
      break;
    default:
      break;
  }
}

SB_REFLECT(ads) {
  r.readOnly("instance",
             [](const ads&) -> std::string { return instance.empty() ? "null" : "set"; });
  r.op("bannerads", &ads::bannerads);
}

}  // namespace seabed
