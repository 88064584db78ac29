// The second main menu (scene "MainMenu", build index 1): the coin balance, the
// sound toggle, the quit confirmation and the settings / other-games panel, with a
// 320x50 banner at the top right while it is shown. It changes scene only through
// LoadScene, with the build index its button passes.
#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace seabed {

class Main_Menu_Script : public sb::Component {
  SB_COMPONENT(Main_Menu_Script)

 public:
  sb::Ref<sb::ui::Label> coins_text;  // the coin balance, set once at start-up
  sb::Object quit_canvas;             // quit confirmation
  sb::Object loadingPanel;
  sb::Object cross_Panel;   // settings / other-games panel
  sb::Object maincanvas;    // the menu itself, hidden while the quit confirmation shows
  sb::Object soundon_btn;   // shown while the sound plays
  sb::Object soundoff_btn;  // shown while the sound is muted
  int32_t add_watched = 0;  // one-shot guard of loading

  // Loads the scene at build index `index`, shows the loading overlay and takes
  // the top-right banner down.
  void LoadScene(int index);
  void soundon();   // mutes: "audio" := 1
  void soundoff();  // sound on: "audio" := 0
  void Quit();
  void QuitYes();
  void QuitNo();
  void setting();
  void mygamead();
  void cross();
  void share();
  void more();
  void rate();
  // First call only: the 300x250 bottom-left banner and a frozen time scale. No
  // button of the menu calls it.
  void loading();

  void onStart() override;
  void onFrame() override;
};

}  // namespace seabed
