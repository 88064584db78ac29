// The second showroom (scene "Car Selection"): one of five cars at a time on the
// stand, its price and a lock picture while it is locked, a row of five position
// bars, two coin labels, the sound kept in line with "audio", the control mode
// with the second set's codes, and the go-on button, which stores the shown car
// and loads the second level selection (build index 2) at once.
//
// As in the first showroom, the buttons only change the stored progress or the
// shown index `my_car`; the next frame's refresh brings the screen in line. The
// screen has no car names, and every locked car but the last can be browsed past.
#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/state/ControlModes.h"

namespace seabed {

class Car_Selection : public sb::Component {
  SB_COMPONENT(Car_Selection)

 public:
  // The showroom cars 0 to 4.
  sb::Object truck;
  sb::Object combat;
  sb::Object Scooter;
  sb::Object ArmyCar;
  sb::Object hummer;
  sb::Object LoadingPanel;
  int32_t add_watched = 0;  // one-shot guard of loading
  // The live showroom, set when it is created; still names it (and its last shown
  // car) after its scene is gone: the chase camera SmoothFollow2 reads it.
  static sb::Instance<Car_Selection> instance;
  sb::Ref<sb::ui::Label> coins_text;   // coin balance, every frame
  sb::Ref<sb::ui::Label> car_lock;     // price of the shown car while it is locked
  sb::Ref<sb::ui::Label> coins_text2;  // the balance now, beside the locked car's price
  // Says how many coins an unlock lacked ("needs 450 more coins"); emptied when the
  // shown car changes or an unlock goes through. Optional.
  sb::Ref<sb::ui::Label> shortfall_text;
  int32_t my_car = 0;  // the car shown, 0..4; the scene sets where it opens
  // Coins charged to unlock cars 1 to 4 (scene settings).
  int32_t price_car1 = 0;
  int32_t price_car2 = 0;
  int32_t price_car3 = 0;
  int32_t price_car4 = 0;
  sb::Object next_btn;
  sb::Object prev_btn;
  sb::Object locked_img;  // the lock picture over a locked car
  sb::Object play_btn;
  sb::Object unlock_me_btn1;
  sb::Object unlock_me_btn2;
  sb::Object unlock_me_btn3;
  sb::Object unlock_me_btn4;
  // Position bars: bar N + 1 marks car N.
  sb::Object car1bar;
  sb::Object car2bar;
  sb::Object car3bar;
  sb::Object car4bar;
  sb::Object car5bar;
  sb::Ref<sb::ui::Button> steering_btn;       // on-screen wheel
  sb::Ref<sb::ui::Button> accelerometer_btn;  // tilt
  sb::Ref<sb::ui::Button> control_btn;        // on-screen buttons

  void next();
  void prev();
  void unlock_car_fun1();
  void unlock_car_fun2();
  void unlock_car_fun3();
  void unlock_car_fun4();
  void map_selection();   // loading overlay, "selectedCar" := my_car, build index 2 at once
  void back_btn();        // build index 0, then a loaded full-screen advert
  void Accelerometer();   // control mode 0
  void ControlButtons();  // control mode 1
  void Steering();        // control mode 2
  void more();
  void game2();  // an empty link
  void game3();  // an empty link
  // First call only: time scale 0. No button of the screen calls it.
  void loading();

  void onCreate() override;
  void onFrame() override;

 private:
  void unlock(int car);
  void setMode(int code);
  void greyModeButton(const ControlMode& mode);
  void applyRow();
  void showCar();
};

}  // namespace seabed
