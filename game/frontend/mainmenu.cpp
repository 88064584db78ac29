/*
 * Connects the menu's buttons to panels, scene loads and web links. Most handlers act at once, but
 * play goes through a delayed call. The sound handlers only store the setting: onFrame applies it
 * to the listener and swaps the two sound buttons, so volume and buttons change together. The coin
 * label, by contrast, is filled once in onStart.
 */
#include "game/frontend/mainmenu.h"

#include <string>

#include "engine/links/BuildLinks.h"
#include "engine/links/Links.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/SocialNetworks.h"
#include "game/frontend/SoundSetting.h"
#include "game/state/Identifiers.h"
#include "game/state/Keys.h"

namespace seabed {

namespace links = sb::links::build;

SB_REFLECT(mainmenu) {
  r.field("coins_text", &mainmenu::coins_text)
      .field("quitpanel", &mainmenu::quitpanel)
      .field("soundoff_btn", &mainmenu::soundoff_btn)
      .field("soundon_btn", &mainmenu::soundon_btn)
      .field("settingpanel", &mainmenu::settingpanel)
      .field("download_panel", &mainmenu::download_panel)
      .field("loadingPanel", &mainmenu::loadingPanel);
  r.op("play", &mainmenu::play)
      .op("loadingplay", &mainmenu::loadingplay)
      .op("LoadScene", &mainmenu::LoadScene)
      .op("soundon", &mainmenu::soundon)
      .op("soundoff", &mainmenu::soundoff)
      .op("EXIT", &mainmenu::EXIT)
      .op("Quit_yes", &mainmenu::Quit_yes)
      .op("Quit_NO", &mainmenu::Quit_NO)
      .op("setting", &mainmenu::setting)
      .op("crossbtn", &mainmenu::crossbtn)
      .op("cross", &mainmenu::cross)
      .op("share", &mainmenu::share)
      .op("rateus", &mainmenu::rateus)
      .op("more", &mainmenu::more)
      .op("newgame", &mainmenu::newgame)
      .op("newgame2", &mainmenu::newgame2)
      .op("newgame3", &mainmenu::newgame3)
      .op("newgame4", &mainmenu::newgame4)
      .op("newgame5", &mainmenu::newgame5)
      .op("newgame6", &mainmenu::newgame6);
}

void mainmenu::onCreate() {
  loadingPanel.setActive(false);
  // Restores normal game speed, which the delay in play is measured in.
  sb::time::setTimeScale(1);
}

void mainmenu::onStart() {
  coins_text->text = std::to_string(sb::prefs::getInt(keys::kCoins));
  loadingPanel.setActive(false);
}

void mainmenu::onFrame() {
  // With a stored value other than 0 or 1 there is no answer, and both buttons keep their state.
  if (auto on = refreshListenerVolume()) {
    // Exactly one of the two is shown. The visible button tells the current state, and pressing it
    // switches to the other one.
    soundon_btn.setActive(*on);
    soundoff_btn.setActive(!*on);
  }
}

// Shows no loading overlay, so the menu looks unchanged during the wait. The method is named by
// text, so a rename must change the string too.
void mainmenu::play() {
  invoke("loadingplay", 3.0f);
}
void mainmenu::loadingplay() {
  sb::scenes::load(ids::kCarSelection);
}

void mainmenu::LoadScene(int index) {
  sb::scenes::load(index);
  loadingPanel.setActive(true);
}

// Belongs to the button shown while sound plays, so a press stores 1, the muted value; the next
// onFrame silences the listener and shows the other button.
void mainmenu::soundon() {
  sb::prefs::setInt(keys::kAudio, 1);
}
// The reverse: pressed while muted, it stores 0 and sound returns on the next onFrame.
void mainmenu::soundoff() {
  sb::prefs::setInt(keys::kAudio, 0);
}

void mainmenu::EXIT() {
  quitpanel.setActive(true);
}
void mainmenu::Quit_yes() {
  sb::engine::quit();
}
void mainmenu::Quit_NO() {
  quitpanel.setActive(false);
}
void mainmenu::setting() {
  settingpanel.setActive(true);
}
void mainmenu::crossbtn() {
  settingpanel.setActive(false);
}
void mainmenu::cross() {
  download_panel.setActive(false);
}

void mainmenu::share() {
  // The title and the link end up on two lines of one text, joined by ShareURL.
  SocialNetworks::ShareURL("hey lets play", std::string(links::ownStorePageLink));
}
void mainmenu::rateus() {
  sb::links::openUrl(links::ownStorePageLink);
}
void mainmenu::more() {
  sb::links::openUrl(links::developerPageLinkA);
}
void mainmenu::newgame() {
  sb::links::openUrl(links::otherGameLink1);
}
void mainmenu::newgame2() {
  sb::links::openUrl(links::otherGameLink2);
}
void mainmenu::newgame3() {
  sb::links::openUrl(links::otherGameLink3);
}
void mainmenu::newgame4() {
  sb::links::openUrl(links::otherGameLink4);
}
void mainmenu::newgame5() {
  sb::links::openUrl(links::otherGameLink5);
}
void mainmenu::newgame6() {
  sb::links::openUrl(links::otherGameLink6);
}

}  // namespace seabed
