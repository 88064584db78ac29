#include "game/frontend/carselection.h"

#include <string>

#include "engine/links/BuildLinks.h"
#include "engine/links/Links.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/AdCalls.h"
#include "game/frontend/Shortfall.h"
#include "game/frontend/ShowroomRules.h"
#include "game/state/ChosenCar.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"
#include "game/vehicle/CarTable.h"

namespace seabed {

sb::Instance<carselection> carselection::instance;

namespace {

// Sizes the car table and bounds the row and car refresh. The limits in next and prev and the five
// unlock buttons are written out as numbers, so another car means changing those as well.
constexpr int kCarCount = 6;

// How browsing goes past each car (the names and prices are the car table's).
// Car 0 has no lock. A locked car 4 or 5 hides the next button, so the player
// cannot browse past a locked car 4.
struct ShowroomCar {
  bool nextWhileLocked;
  bool nextWhileOpen;
};
constexpr ShowroomCar kShowroom[kCarCount] = {
    {true, true}, {true, true}, {true, true}, {true, true}, {false, true}, {false, false},
};

}  // namespace

SB_REFLECT(carselection) {
  r.field("gadi", &carselection::gadi)
      .field("sedan", &carselection::sedan)
      .field("redon", &carselection::redon)
      .field("gadi4", &carselection::gadi4)
      .field("gadi5", &carselection::gadi5)
      .field("gadi6", &carselection::gadi6)
      .field("coin_Text", &carselection::coin_Text)
      .field("carlock_Text", &carselection::carlock_Text)
      .field("carname_Text", &carselection::carname_Text)
      .field("shortfall_text", &carselection::shortfall_text)
      .field("control_btn", &carselection::control_btn)
      .field("accelerometer_btn", &carselection::accelerometer_btn)
      .field("steering_btn", &carselection::steering_btn)
      .readOnly("instance",
                [](const carselection&) {
                  auto& i = carselection::instance;
                  return i.empty()        ? std::string("null")
                         : i->destroyed() ? std::string("destroyed")
                                          : std::to_string(i->mycar);
                })
      .field("mycar", &carselection::mycar)
      .field("pricecar1", &carselection::pricecar1)
      .field("pricecar2", &carselection::pricecar2)
      .field("pricecar3", &carselection::pricecar3)
      .field("pricecar4", &carselection::pricecar4)
      .field("pricecar5", &carselection::pricecar5)
      .field("next_btn", &carselection::next_btn)
      .field("prev_btn", &carselection::prev_btn)
      .field("unlockme_btn1", &carselection::unlockme_btn1)
      .field("unlockme_btn2", &carselection::unlockme_btn2)
      .field("unlockme_btn3", &carselection::unlockme_btn3)
      .field("unlockme_btn4", &carselection::unlockme_btn4)
      .field("unlockme_btn5", &carselection::unlockme_btn5)
      .field("play_btn", &carselection::play_btn)
      .field("loadingpanel", &carselection::loadingpanel);
  r.op("next", &carselection::next)
      .op("prev", &carselection::prev)
      .op("unlockme_btn1_fun", &carselection::unlockme_btn1_fun)
      .op("unlockme_btn2_fun", &carselection::unlockme_btn2_fun)
      .op("unlockme_btn3_fun", &carselection::unlockme_btn3_fun)
      .op("unlockme_btn4_fun", &carselection::unlockme_btn4_fun)
      .op("unlockme_btn5_fun", &carselection::unlockme_btn5_fun)
      .op("play", &carselection::play)
      .op("loading_play", &carselection::loading_play)
      .op("back", &carselection::back)
      .op("accelerometer", &carselection::accelerometer)
      .op("steering", &carselection::steering)
      .op("control", &carselection::control)
      .op("moreapps", &carselection::moreapps);
}

void carselection::onCreate() {
  loadingpanel.setActive(false);
  instance.set(*this);
  sb::time::setTimeScale(1);
  coin_Text->text = std::to_string(sb::prefs::getInt(keys::kCoins));
  gadi.setActive(true);
  sedan.setActive(false);
  redon.setActive(false);
  gadi4.setActive(false);
  gadi5.setActive(false);
  gadi6.setActive(false);
  play_btn.setActive(true);
  loadingpanel.setActive(false);
  // Only greys the stored mode's button: the vehicle package's flags change only
  // when a mode button is pressed.
  if (auto mode = controlMode(ScreenSet::First, sb::prefs::getInt(keys::kControls)))
    showroom::greyModeButton(*mode, {accelerometer_btn, steering_btn, control_btn});
}

// Rereads the balance every frame, so an unlock shows without the button handler touching the
// label. The two refresh steps are separate: when applyRow returns early, showCar still switches
// the visible car.
void carselection::onFrame() {
  coin_Text->text = std::to_string(sb::prefs::getInt(keys::kCoins));
  applyRow();
  showCar();
}

void carselection::applyRow() {
  if (mycar < 0 || mycar >= kCarCount) return;
  const ShowroomCar& car = kShowroom[mycar];
  const CarTuning& row = firstSetCar(mycar);
  sb::Object unlockButtons[] = {unlockme_btn1, unlockme_btn2, unlockme_btn3, unlockme_btn4,
                                unlockme_btn5};
  bool locked = false;
  if (mycar != 0) {  // car 0 has no lock
    const auto lock = showroom::carLocked(mycar);
    if (!lock) return;  // neither row: the screen stays as it was
    locked = *lock;
  }
  carname_Text->text = row.name;
  carlock_Text->text = locked ? std::to_string(row.price) : "";
  next_btn.setActive(locked ? car.nextWhileLocked : car.nextWhileOpen);
  prev_btn.setActive(mycar != 0);
  play_btn.setActive(!locked);
  for (int n = 1; n <= 5; ++n) unlockButtons[n - 1].setActive(locked && n == mycar);
}

// Shows exactly one car; an index outside the table leaves the objects as they are.
void carselection::showCar() {
  if (mycar < 0 || mycar >= kCarCount) return;
  sb::Object cars[kCarCount] = {gadi, sedan, redon, gadi4, gadi5, gadi6};
  for (int i = 0; i < kCarCount; ++i) cars[i].setActive(i == mycar);
}

void carselection::next() {
  const int32_t was = mycar;
  showroom::stepCar(mycar, +1, kCarCount);
  if (mycar == was) return;
  browsedCar(was, mycar);
  if (shortfall_text) shortfall_text->text = "";
}

void carselection::prev() {
  const int32_t was = mycar;
  showroom::stepCar(mycar, -1, kCarCount);
  if (mycar == was) return;
  browsedCar(was, mycar);
  if (shortfall_text) shortfall_text->text = "";
}

void carselection::unlock(int car) {
  const int32_t prices[] = {pricecar1, pricecar2, pricecar3, pricecar4, pricecar5};
  int32_t price = prices[car - 1];
  const int32_t coins = sb::prefs::getInt(keys::kCoins);
  const bool bought = showroom::unlockCar(car, price);
  if (shortfall_text) shortfall_text->text = bought ? "" : shortfallText(coins, price);
}

void carselection::unlockme_btn1_fun() {
  unlock(1);
}
void carselection::unlockme_btn2_fun() {
  unlock(2);
}
void carselection::unlockme_btn3_fun() {
  unlock(3);
}
void carselection::unlockme_btn4_fun() {
  unlock(4);
}
void carselection::unlockme_btn5_fun() {
  unlock(5);
}

// The overlay goes up at once, and the scene change follows through a delayed call that names its
// method by text, so a rename must change the string too.
void carselection::play() {
  loadingpanel.setActive(true);
  invoke("loading_play", 2.0f);
}

// Stores the index again because next and prev save it only on a step; a player who never browsed
// would otherwise start without the shown car being stored.
void carselection::loading_play() {
  sb::prefs::setInt(keys::kSelectedCar, mycar);
  sb::scenes::load(ids::kLevelSelection);
}

void carselection::back() {
  sb::scenes::load(ids::kMainMenu);
  callAds(&ADS::HideBanner10, "HideBanner10");
}

void carselection::setMode(int code) {
  showroom::setMode(ScreenSet::First, code, {accelerometer_btn, steering_btn, control_btn});
}

void carselection::accelerometer() {
  setMode(0);
}
void carselection::steering() {
  setMode(1);
}
void carselection::control() {
  setMode(2);
}

void carselection::moreapps() {
  sb::links::openUrl(sb::links::build::developerPageLinkB);
}

}  // namespace seabed
