// A first showroom with every reference it needs set to a plain object, label or
// button of its own, on a fresh engine and in-memory store. No frame has run.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Ui.h"
#include "engine/vehiclepkg/VehiclePackage.h"
#include "game/frontend/carselection.h"

namespace seabed::testing {

inline void freshEngine() {
  sb::engine::reset();
  sb::setLogToStderr(false);
  sb::engine::setHeadless(true);
}

inline void engineDone() {
  sb::engine::reset();
  sb::setLogToStderr(true);
}

inline carselection& makeShowroom() {
  auto& shop = sb::Object::create("Showroom").add<carselection>();
  sb::Object* cars[] = {&shop.gadi,  &shop.sedan, &shop.redon,
                        &shop.gadi4, &shop.gadi5, &shop.gadi6};
  // Array order is car order: car 0 is gadi, and tests can compare the index with mycar.
  for (int i = 0; i < 6; ++i) *cars[i] = sb::Object::create("car" + std::to_string(i));
  auto label = [](const char* n) -> sb::ui::Label& {
    return sb::Object::create(n).add<sb::ui::Label>("");
  };
  shop.coin_Text = label("coins");
  shop.carlock_Text = label("lock");
  shop.carname_Text = label("name");
  shop.control_btn = sb::Object::create("control").add<sb::ui::Button>("B");
  shop.accelerometer_btn = sb::Object::create("tilt").add<sb::ui::Button>("T");
  shop.steering_btn = sb::Object::create("wheel").add<sb::ui::Button>("W");
  shop.next_btn = sb::Object::create("next");
  shop.prev_btn = sb::Object::create("prev");
  sb::Object* unlocks[] = {&shop.unlockme_btn1, &shop.unlockme_btn2, &shop.unlockme_btn3,
                           &shop.unlockme_btn4, &shop.unlockme_btn5};
  // Numbered from 1 to match the car each button unlocks, since car 0 has none.
  for (int n = 0; n < 5; ++n) *unlocks[n] = sb::Object::create("unlock" + std::to_string(n + 1));
  shop.play_btn = sb::Object::create("play");
  shop.loadingpanel = sb::Object::create("loading");
  return shop;
}

}  // namespace seabed::testing
