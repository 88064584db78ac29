// The first main menu (scene "mainmenu"): the coin balance, the sound toggle, the
// settings panel, the quit confirmation, the panel of the other games, the rate,
// more-games and share buttons, and play, which goes to the showroom 3 s later.
// It makes no advert calls.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class mainmenu : public sb::Component {
  SB_COMPONENT(mainmenu)

 public:
  sb::Ref<sb::ui::Label> coins_text;  // the coin balance, set once at start-up
  sb::Object quitpanel;               // quit confirmation
  sb::Object soundoff_btn;            // shown while the sound is muted
  sb::Object soundon_btn;             // shown while the sound plays
  sb::Object settingpanel;
  sb::Object download_panel;  // links to the other games
  sb::Object loadingPanel;

  // Loads "carselection" 3 s of game time later; everything else keeps working.
  void play();
  void loadingplay();
  // Loads the scene at build index `index` and shows the loading overlay.
  void LoadScene(int index);
  void soundon();   // mutes: "audio" := 1
  void soundoff();  // sound on: "audio" := 0
  void EXIT();
  void Quit_yes();
  void Quit_NO();
  void setting();
  void crossbtn();  // closes the settings panel
  void cross();     // closes the other-games panel
  void share();
  void rateus();
  void more();
  void newgame();
  void newgame2();
  void newgame3();
  void newgame4();
  void newgame5();
  void newgame6();

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
};

}  // namespace seabed
