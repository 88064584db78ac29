/*
 * Refreshes the tagline and the price plate in two independent steps, each skipped while one of
 * its references is unset.
 */
#include "game/frontend/ShowroomCaptions.h"

namespace seabed {

SB_REFLECT(ShowroomCaptions) {
  r.field("shop", &ShowroomCaptions::shop)
      .field("tagline", &ShowroomCaptions::tagline)
      .field("taglines", &ShowroomCaptions::taglines)
      .field("price", &ShowroomCaptions::price)
      .field("pricePlate", &ShowroomCaptions::pricePlate);
}

void ShowroomCaptions::onFrame() {
  if (shop && tagline) {
    const int car = shop->mycar;
    // An index without a tagline keeps the previous text instead of reading past the list.
    if (car >= 0 && car < static_cast<int>(taglines.size()))
      tagline->text = taglines[static_cast<size_t>(car)];
  }
  if (price && pricePlate) pricePlate.setActive(!price->text.empty());
}

}  // namespace seabed
