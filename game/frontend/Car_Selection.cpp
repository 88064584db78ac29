#include "game/frontend/Car_Selection.h"

#include <string>

#include "engine/links/BuildLinks.h"
#include "engine/links/Links.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/AdCalls.h"
#include "game/frontend/Shortfall.h"
#include "game/frontend/ShowroomRules.h"
#include "game/frontend/SoundSetting.h"
#include "game/state/ChosenCar.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"
#include "game/vehicle/CarTable.h"

namespace seabed {

sb::Instance<Car_Selection> Car_Selection::instance;

namespace {

constexpr int kCars = 5;  // the last has no successor: its next button is always hidden

}  // namespace

SB_REFLECT(Car_Selection) {
  r.field("truck", &Car_Selection::truck)
      .field("combat", &Car_Selection::combat)
      .field("Scooter", &Car_Selection::Scooter)
      .field("ArmyCar", &Car_Selection::ArmyCar)
      .field("hummer", &Car_Selection::hummer)
      .field("LoadingPanel", &Car_Selection::LoadingPanel)
      .field("add_watched", &Car_Selection::add_watched)
      .readOnly("instance",
                [](const Car_Selection&) {
                  auto& i = Car_Selection::instance;
                  return i.empty()        ? std::string("null")
                         : i->destroyed() ? std::string("destroyed")
                                          : std::to_string(i->my_car);
                })
      .field("coins_text", &Car_Selection::coins_text)
      .field("car_lock", &Car_Selection::car_lock)
      .field("coins_text2", &Car_Selection::coins_text2)
      .field("shortfall_text", &Car_Selection::shortfall_text)
      .field("my_car", &Car_Selection::my_car)
      .field("price_car1", &Car_Selection::price_car1)
      .field("price_car2", &Car_Selection::price_car2)
      .field("price_car3", &Car_Selection::price_car3)
      .field("price_car4", &Car_Selection::price_car4)
      .field("next_btn", &Car_Selection::next_btn)
      .field("prev_btn", &Car_Selection::prev_btn)
      .field("locked_img", &Car_Selection::locked_img)
      .field("play_btn", &Car_Selection::play_btn)
      .field("unlock_me_btn1", &Car_Selection::unlock_me_btn1)
      .field("unlock_me_btn2", &Car_Selection::unlock_me_btn2)
      .field("unlock_me_btn3", &Car_Selection::unlock_me_btn3)
      .field("unlock_me_btn4", &Car_Selection::unlock_me_btn4)
      .field("car1bar", &Car_Selection::car1bar)
      .field("car2bar", &Car_Selection::car2bar)
      .field("car3bar", &Car_Selection::car3bar)
      .field("car4bar", &Car_Selection::car4bar)
      .field("car5bar", &Car_Selection::car5bar)
      .field("steering_btn", &Car_Selection::steering_btn)
      .field("accelerometer_btn", &Car_Selection::accelerometer_btn)
      .field("control_btn", &Car_Selection::control_btn);
  r.op("next", &Car_Selection::next)
      .op("prev", &Car_Selection::prev)
      .op("unlock_car_fun1", &Car_Selection::unlock_car_fun1)
      .op("unlock_car_fun2", &Car_Selection::unlock_car_fun2)
      .op("unlock_car_fun3", &Car_Selection::unlock_car_fun3)
      .op("unlock_car_fun4", &Car_Selection::unlock_car_fun4)
      .op("map_selection", &Car_Selection::map_selection)
      .op("back_btn", &Car_Selection::back_btn)
      .op("Accelerometer", &Car_Selection::Accelerometer)
      .op("ControlButtons", &Car_Selection::ControlButtons)
      .op("Steering", &Car_Selection::Steering)
      .op("more", &Car_Selection::more)
      .op("game2", &Car_Selection::game2)
      .op("game3", &Car_Selection::game3)
      .op("loading", &Car_Selection::loading);
}

void Car_Selection::onCreate() {
  LoadingPanel.setActive(false);
  const std::string coins = std::to_string(sb::prefs::getInt(keys::kCoins));
  coins_text->text = coins;
  coins_text2->text = coins;
  instance.set(*this);
  locked_img.setActive(false);
  truck.setActive(true);
  combat.setActive(false);
  ArmyCar.setActive(false);
  Scooter.setActive(false);
  hummer.setActive(false);
  sb::time::setTimeScale(1);
  // Only greys the stored mode's button: the vehicle package's flags change only
  // when a mode button is pressed.
  if (auto mode = controlMode(ScreenSet::Second, sb::prefs::getInt(keys::kControls)))
    showroom::greyModeButton(*mode, {accelerometer_btn, steering_btn, control_btn});
  callAds(&ADS::HidechotayseBADAleftbottom, "HidechotayseBADAleftbottom");
}

void Car_Selection::onFrame() {
  coins_text->text = std::to_string(sb::prefs::getInt(keys::kCoins));
  // The balance beside the price is the balance now (a reward or an unlock since
  // the screen opened shows at once).
  coins_text2->text = coins_text->text;
  applyRow();
  showCar();
  refreshListenerVolume();
}

void Car_Selection::applyRow() {
  if (my_car < 0 || my_car >= kCars) return;
  bool locked = false;
  if (my_car != 0) {  // car 0 has no lock
    const auto lock = showroom::carLocked(my_car);
    if (!lock) return;  // neither row: the screen stays as it was
    locked = *lock;
  }
  sb::Object bars[kCars] = {car1bar, car2bar, car3bar, car4bar, car5bar};
  for (int i = 0; i < kCars; ++i) bars[i].setActive(i == my_car);
  sb::Object unlocks[kCars - 1] = {unlock_me_btn1, unlock_me_btn2, unlock_me_btn3, unlock_me_btn4};
  for (int n = 1; n < kCars; ++n) unlocks[n - 1].setActive(locked && n == my_car);
  // The price the car table gives (the amount charged is the car's price field);
  // unlocked rows leave the label as it was.
  if (locked) car_lock->text = std::to_string(secondSetCar(my_car).price);
  locked_img.setActive(locked);
  play_btn.setActive(!locked);
  next_btn.setActive(my_car != kCars - 1);
  prev_btn.setActive(my_car != 0);
}

void Car_Selection::showCar() {
  if (my_car < 0 || my_car >= kCars) return;
  // The order gives each model its index: Scooter is car 2 and ArmyCar is car 3, unlike the order
  // of the calls in onCreate.
  sb::Object cars[kCars] = {truck, combat, Scooter, ArmyCar, hummer};
  for (int i = 0; i < kCars; ++i) cars[i].setActive(i == my_car);
}

void Car_Selection::next() {
  const int32_t was = my_car;
  showroom::stepCar(my_car, +1, kCars);
  if (my_car == was) return;
  browsedCar(was, my_car);
  if (shortfall_text) shortfall_text->text = "";
}

void Car_Selection::prev() {
  const int32_t was = my_car;
  showroom::stepCar(my_car, -1, kCars);
  if (my_car == was) return;
  browsedCar(was, my_car);
  if (shortfall_text) shortfall_text->text = "";
}

void Car_Selection::unlock(int car) {
  const int32_t prices[] = {price_car1, price_car2, price_car3, price_car4};
  const int32_t price = prices[car - 1];
  const int32_t coins = sb::prefs::getInt(keys::kCoins);
  const bool bought = showroom::unlockCar(car, price);
  if (shortfall_text) shortfall_text->text = bought ? "" : shortfallText(coins, price);
}

void Car_Selection::unlock_car_fun1() {
  unlock(1);
}
void Car_Selection::unlock_car_fun2() {
  unlock(2);
}
void Car_Selection::unlock_car_fun3() {
  unlock(3);
}
void Car_Selection::unlock_car_fun4() {
  unlock(4);
}

void Car_Selection::map_selection() {
  LoadingPanel.setActive(true);
  // Paging already stores the index, but a player who never pages would otherwise leave an earlier
  // choice in the store.
  sb::prefs::setInt(keys::kSelectedCar, my_car);
  sb::scenes::load(ids::kIndexLevelSelectionB);
}

void Car_Selection::back_btn() {
  sb::scenes::load(ids::kIndexFirstScreen);
  callAds(&ADS::zeltoinit, "zeltoinit");
}

void Car_Selection::setMode(int code) {
  showroom::setMode(ScreenSet::Second, code, {accelerometer_btn, steering_btn, control_btn});
}

void Car_Selection::Accelerometer() {
  setMode(0);
}
void Car_Selection::ControlButtons() {
  setMode(1);
}
void Car_Selection::Steering() {
  setMode(2);
}

void Car_Selection::more() {
  sb::links::openUrl(sb::links::build::developerPageLinkB);
}
void Car_Selection::game2() {
  sb::links::openUrl("");
}
void Car_Selection::game3() {
  sb::links::openUrl("");
}

// Works once per screen: the first call with add_watched at 0 sets it to 1 and stops game time,
// and later calls return early. A scene that stores a nonzero value turns the pause off
// altogether.
void Car_Selection::loading() {
  if (add_watched != 0) return;
  add_watched = 1;
  sb::time::setTimeScale(0);
}

}  // namespace seabed
