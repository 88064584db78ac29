/*
 * Drives a title menu whose handlers switch panels, store a setting, open a link or leave the
 * screen. Start-up fills in the coin balance, and each frame brings the volume and the two sound
 * buttons in line with the setting, so the sound handlers write only the preference. Leaving goes
 * through LoadScene or, after a confirmation, QuitYes.
 */
#include "game/frontend/Main_Menu_Script.h"

#include <string>

#include "engine/links/BuildLinks.h"
#include "engine/links/Links.h"
#include "engine/prefs/Prefs.h"
#include "game/frontend/AdCalls.h"
#include "game/frontend/SocialNetworks.h"
#include "game/frontend/SoundSetting.h"
#include "game/state/Keys.h"

namespace seabed {

namespace links = sb::links::build;

SB_REFLECT(Main_Menu_Script) {
  r.field("coins_text", &Main_Menu_Script::coins_text)
      .field("quit_canvas", &Main_Menu_Script::quit_canvas)
      .field("loadingPanel", &Main_Menu_Script::loadingPanel)
      .field("cross_Panel", &Main_Menu_Script::cross_Panel)
      .field("maincanvas", &Main_Menu_Script::maincanvas)
      .field("soundon_btn", &Main_Menu_Script::soundon_btn)
      .field("soundoff_btn", &Main_Menu_Script::soundoff_btn)
      .field("add_watched", &Main_Menu_Script::add_watched);
  r.op("LoadScene", &Main_Menu_Script::LoadScene)
      .op("soundon", &Main_Menu_Script::soundon)
      .op("soundoff", &Main_Menu_Script::soundoff)
      .op("Quit", &Main_Menu_Script::Quit)
      .op("QuitYes", &Main_Menu_Script::QuitYes)
      .op("QuitNo", &Main_Menu_Script::QuitNo)
      .op("setting", &Main_Menu_Script::setting)
      .op("mygamead", &Main_Menu_Script::mygamead)
      .op("cross", &Main_Menu_Script::cross)
      .op("share", &Main_Menu_Script::share)
      .op("more", &Main_Menu_Script::more)
      .op("rate", &Main_Menu_Script::rate)
      .op("loading", &Main_Menu_Script::loading);
}

void Main_Menu_Script::onStart() {
  callAds(&ADS::RequestBannerTopRight, "RequestBannerTopRight");
  // Read once, so a balance that changes while the menu is up is not shown. The label has to be
  // set before this runs.
  coins_text->text = std::to_string(sb::prefs::getInt(keys::kCoins));
  loadingPanel.setActive(false);
}

void Main_Menu_Script::onFrame() {
  // An empty result leaves both buttons as they are. Otherwise exactly one is active: true shows
  // soundon_btn, false shows soundoff_btn.
  if (auto on = refreshListenerVolume()) {
    soundon_btn.setActive(*on);
    soundoff_btn.setActive(!*on);
  }
}

void Main_Menu_Script::LoadScene(int index) {
  sb::scenes::load(index);
  // The overlay is touched after the load is requested, so this relies on load returning with the
  // current scene's objects still alive.
  loadingPanel.setActive(true);
  callAds(&ADS::HideBannerTopRight, "HideBannerTopRight");
}

void Main_Menu_Script::soundon() {
  // A stored 1 means muted, so pressing the button shown while sound plays silences it, and
  // onFrame then swaps the buttons.
  sb::prefs::setInt(keys::kAudio, 1);
}
void Main_Menu_Script::soundoff() {
  sb::prefs::setInt(keys::kAudio, 0);
}

void Main_Menu_Script::Quit() {
  // The canvases swap so that the menu is out of reach behind the question; QuitNo reverses both
  // steps.
  quit_canvas.setActive(true);
  maincanvas.setActive(false);
}
void Main_Menu_Script::QuitYes() {
  sb::engine::quit();
}
void Main_Menu_Script::QuitNo() {
  quit_canvas.setActive(false);
  maincanvas.setActive(true);
}
void Main_Menu_Script::setting() {
  cross_Panel.setActive(true);
}
void Main_Menu_Script::mygamead() {
  cross_Panel.setActive(true);
}
void Main_Menu_Script::cross() {
  cross_Panel.setActive(false);
}

void Main_Menu_Script::share() {
  SocialNetworks::ShareURL("hey lets play", "");
}
void Main_Menu_Script::more() {
  sb::links::openUrl(links::developerPageLinkB);
}
void Main_Menu_Script::rate() {
  sb::links::openUrl(links::rateLinkB);
}

void Main_Menu_Script::loading() {
  // Later calls neither request another banner nor set the time scale again.
  if (add_watched != 0) return;
  add_watched = 1;
  callAds(&ADS::RequestBannerBARABottomLeft, "RequestBannerBARABottomLeft");
  sb::time::setTimeScale(0);
}

}  // namespace seabed
