// A second showroom with every reference set to a plain object, label or button
// of its own, on a fresh engine and in-memory store (ShowroomFixture.h's
// freshEngine). The build list holds four named empty scenes, so the screen's
// loads by index land somewhere. No frame has run.
#pragma once

#include <string>

#include "ShowroomFixture.h"
#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/frontend/Car_Selection.h"

namespace seabed::testing {

inline void secondSetScenes() {
  for (const char* name : {"Title", "Menu", "Levels", "Sea"})
    sb::scenes::registerScene(name, [] {});
  sb::scenes::setBuildList({"Title", "Menu", "Levels", "Sea"});
}

inline Car_Selection& makeSecondShowroom() {
  auto& shop = sb::Object::create("Showroom").add<Car_Selection>();
  sb::Object* cars[] = {&shop.truck, &shop.combat, &shop.Scooter, &shop.ArmyCar, &shop.hummer};
  for (int i = 0; i < 5; ++i) *cars[i] = sb::Object::create("car" + std::to_string(i));
  auto label = [](const char* n) -> sb::ui::Label& {
    return sb::Object::create(n).add<sb::ui::Label>("");
  };
  shop.coins_text = label("coins");
  shop.coins_text2 = label("coins2");
  shop.car_lock = label("lock");
  shop.steering_btn = sb::Object::create("wheel").add<sb::ui::Button>("W");
  shop.accelerometer_btn = sb::Object::create("tilt").add<sb::ui::Button>("T");
  shop.control_btn = sb::Object::create("control").add<sb::ui::Button>("B");
  shop.next_btn = sb::Object::create("next");
  shop.prev_btn = sb::Object::create("prev");
  shop.locked_img = sb::Object::create("lockedImg");
  shop.play_btn = sb::Object::create("play");
  shop.LoadingPanel = sb::Object::create("loading");
  sb::Object* unlocks[] = {&shop.unlock_me_btn1, &shop.unlock_me_btn2, &shop.unlock_me_btn3,
                           &shop.unlock_me_btn4};
  for (int n = 0; n < 4; ++n) *unlocks[n] = sb::Object::create("unlock" + std::to_string(n + 1));
  sb::Object* bars[] = {&shop.car1bar, &shop.car2bar, &shop.car3bar, &shop.car4bar, &shop.car5bar};
  for (int n = 0; n < 5; ++n) *bars[n] = sb::Object::create("bar" + std::to_string(n + 1));
  shop.price_car1 = 10000;
  shop.price_car2 = 15000;
  shop.price_car3 = 20000;
  shop.price_car4 = 30000;
  return shop;
}

}  // namespace seabed::testing
