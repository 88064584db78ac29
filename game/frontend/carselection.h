// The first showroom (scene "carselection"): one of six cars at a time with its
// name, its price while locked and the coin balance; browsing, unlocking cars for
// coins, the control mode, and play, which goes to "levelselection" 2 s later.
//
// Button handlers only change the stored progress or the shown index `mycar`; the
// next frame's refresh brings the labels, the buttons and the shown car in line.
#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "game/state/ControlModes.h"

namespace seabed {

class carselection : public sb::Component {
  SB_COMPONENT(carselection)

 public:
  // The showroom cars 0 to 5.
  sb::Object gadi;
  sb::Object sedan;
  sb::Object redon;
  sb::Object gadi4;
  sb::Object gadi5;
  sb::Object gadi6;
  sb::Ref<sb::ui::Label> coin_Text;     // coin balance, every frame
  sb::Ref<sb::ui::Label> carlock_Text;  // price text of the shown car while it is locked
  // Says how many coins an unlock lacked ("needs 450 more coins"); emptied when the
  // shown car changes or an unlock goes through. Optional.
  sb::Ref<sb::ui::Label> shortfall_text;
  sb::Ref<sb::ui::Label> carname_Text;
  sb::Ref<sb::ui::Button> control_btn;        // on-screen buttons
  sb::Ref<sb::ui::Button> accelerometer_btn;  // tilt
  sb::Ref<sb::ui::Button> steering_btn;       // on-screen wheel
  // The live showroom, set when it is created; still names it after its scene is
  // gone (the chase cameras read the last shown car through it).
  static sb::Instance<carselection> instance;
  int32_t mycar = 0;  // the car shown, 0..5; the scene sets where it opens
  // Coins charged to unlock cars 1 to 5 (scene settings).
  int32_t pricecar1 = 0;
  int32_t pricecar2 = 0;
  int32_t pricecar3 = 0;
  int32_t pricecar4 = 0;
  int32_t pricecar5 = 0;
  sb::Object next_btn;
  sb::Object prev_btn;
  sb::Object unlockme_btn1;
  sb::Object unlockme_btn2;
  sb::Object unlockme_btn3;
  sb::Object unlockme_btn4;
  sb::Object unlockme_btn5;
  sb::Object play_btn;
  sb::Object loadingpanel;

  void next();
  void prev();
  void unlockme_btn1_fun();
  void unlockme_btn2_fun();
  void unlockme_btn3_fun();
  void unlockme_btn4_fun();
  void unlockme_btn5_fun();
  void play();           // loading overlay, then loading_play 2 s later
  void loading_play();   // "selectedCar" := mycar; loads "levelselection"
  void back();           // loads "mainmenu"; takes the top banner down
  void accelerometer();  // control mode 0
  void steering();       // control mode 1
  void control();        // control mode 2
  void moreapps();

  void onCreate() override;
  void onFrame() override;

 private:
  void unlock(int car);
  void setMode(int code);
  void applyRow();
  void showCar();
};

}  // namespace seabed
